// The VISA C interface as Quorvel uses it: types, completion and error codes, attribute numbers
// and the entry points, declared from the public VISA library standard. Shared by our own
// VISA library (libqvvisa), the simulated analyzer's VISA library and the run-time binding, so
// all three agree on every number. Plain C, usable from C and C++.
#ifndef QV_PLATFORM_VISA_VISA_API_H
#define QV_PLATFORM_VISA_VISA_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Basic types. Sessions, find lists and objects are 32-bit handles; a status is a signed
   32-bit value (negative: error, zero: success, positive: completion or warning code). */
typedef uint32_t ViUInt32;
typedef int32_t ViInt32;
typedef uint16_t ViUInt16;
typedef int16_t ViInt16;
typedef uint8_t ViUInt8;
typedef int8_t ViInt8;
typedef char ViChar;
typedef unsigned char ViByte;
typedef ViUInt16 ViBoolean;
typedef ViInt32 ViStatus;
typedef ViUInt32 ViObject;
typedef ViObject ViSession;
typedef ViObject ViFindList;
typedef ViUInt32 ViAttr;
typedef ViUInt32 ViAccessMode;
/* An attribute value is as wide as a pointer, so 64-bit programs can pass 64-bit values. */
#if UINTPTR_MAX > 0xFFFFFFFFu
typedef uint64_t ViAttrState;
#else
typedef ViUInt32 ViAttrState;
#endif
typedef ViSession* ViPSession;
typedef ViFindList* ViPFindList;
typedef ViUInt32* ViPUInt32;
typedef ViByte* ViPBuf;
typedef const ViByte* ViConstBuf;
typedef const ViChar* ViConstString;
typedef const ViChar* ViConstRsrc;
typedef ViChar* ViString;

#define VI_NULL 0
#define VI_TRUE 1
#define VI_FALSE 0
#define VI_FIND_BUFLEN 256
#define VI_TMO_IMMEDIATE 0u
#define VI_TMO_INFINITE 0xFFFFFFFFu

/* Completion codes. */
#define VI_SUCCESS ((ViStatus)0)
#define VI_SUCCESS_TERM_CHAR ((ViStatus)0x3FFF0005)
#define VI_SUCCESS_MAX_CNT ((ViStatus)0x3FFF0006)
#define VI_WARN_UNKNOWN_STATUS ((ViStatus)0x3FFF0085)

/* Error codes (bit 31 set). */
#define VI_ERROR_SYSTEM_ERROR ((ViStatus)0xBFFF0000u)
#define VI_ERROR_INV_OBJECT ((ViStatus)0xBFFF000Eu)
#define VI_ERROR_INV_SESSION VI_ERROR_INV_OBJECT
#define VI_ERROR_RSRC_LOCKED ((ViStatus)0xBFFF000Fu)
#define VI_ERROR_INV_EXPR ((ViStatus)0xBFFF0010u)
#define VI_ERROR_RSRC_NFOUND ((ViStatus)0xBFFF0011u)
#define VI_ERROR_INV_RSRC_NAME ((ViStatus)0xBFFF0012u)
#define VI_ERROR_INV_ACC_MODE ((ViStatus)0xBFFF0013u)
#define VI_ERROR_TMO ((ViStatus)0xBFFF0015u)
#define VI_ERROR_NSUP_ATTR ((ViStatus)0xBFFF001Du)
#define VI_ERROR_NSUP_ATTR_STATE ((ViStatus)0xBFFF001Eu)
#define VI_ERROR_ATTR_READONLY ((ViStatus)0xBFFF001Fu)
#define VI_ERROR_ABORT ((ViStatus)0xBFFF0030u)
#define VI_ERROR_ALLOC ((ViStatus)0xBFFF003Cu)
#define VI_ERROR_INV_MASK ((ViStatus)0xBFFF003Du)
#define VI_ERROR_IO ((ViStatus)0xBFFF003Eu)
#define VI_ERROR_NSUP_OPER ((ViStatus)0xBFFF0067u)
#define VI_ERROR_USER_BUF ((ViStatus)0xBFFF0071u)
#define VI_ERROR_RSRC_BUSY ((ViStatus)0xBFFF0072u)
#define VI_ERROR_INV_PARAMETER ((ViStatus)0xBFFF0078u)
#define VI_ERROR_CONN_LOST ((ViStatus)0xBFFF00A6u)

/* Attributes. */
#define VI_ATTR_RSRC_NAME ((ViAttr)0xBFFF0002u)
#define VI_ATTR_SEND_END_EN ((ViAttr)0x3FFF0016u)
#define VI_ATTR_TERMCHAR ((ViAttr)0x3FFF0018u)
#define VI_ATTR_TMO_VALUE ((ViAttr)0x3FFF001Au)
#define VI_ATTR_ASRL_BAUD ((ViAttr)0x3FFF0021u)
#define VI_ATTR_ASRL_DATA_BITS ((ViAttr)0x3FFF0022u)
#define VI_ATTR_ASRL_PARITY ((ViAttr)0x3FFF0023u)
#define VI_ATTR_ASRL_STOP_BITS ((ViAttr)0x3FFF0024u)
#define VI_ATTR_ASRL_FLOW_CNTRL ((ViAttr)0x3FFF0025u)
#define VI_ATTR_SUPPRESS_END_EN ((ViAttr)0x3FFF0036u)
#define VI_ATTR_TERMCHAR_EN ((ViAttr)0x3FFF0038u)
#define VI_ATTR_ASRL_END_IN ((ViAttr)0x3FFF00B3u)
#define VI_ATTR_ASRL_END_OUT ((ViAttr)0x3FFF00B4u)
#define VI_ATTR_INTF_TYPE ((ViAttr)0x3FFF0171u)
#define VI_ATTR_INTF_NUM ((ViAttr)0x3FFF0176u)

/* Interface types (VI_ATTR_INTF_TYPE). */
#define VI_INTF_ASRL 4
#define VI_INTF_TCPIP 6
#define VI_INTF_USB 7

/* Serial attribute values. */
#define VI_ASRL_PAR_NONE 0
#define VI_ASRL_PAR_ODD 1
#define VI_ASRL_PAR_EVEN 2
#define VI_ASRL_PAR_MARK 3
#define VI_ASRL_PAR_SPACE 4
#define VI_ASRL_STOP_ONE 10
#define VI_ASRL_STOP_ONE5 15
#define VI_ASRL_STOP_TWO 20
#define VI_ASRL_FLOW_NONE 0
#define VI_ASRL_FLOW_XON_XOFF 1
#define VI_ASRL_FLOW_RTS_CTS 2
#define VI_ASRL_FLOW_DTR_DSR 4
#define VI_ASRL_END_NONE 0
#define VI_ASRL_END_LAST_BIT 1
#define VI_ASRL_END_TERMCHAR 2
#define VI_ASRL_END_BREAK 3

/* viFlush masks. */
#define VI_READ_BUF 1
#define VI_WRITE_BUF 2
#define VI_READ_BUF_DISCARD 4
#define VI_WRITE_BUF_DISCARD 8
#define VI_IO_IN_BUF 16
#define VI_IO_OUT_BUF 32
#define VI_IO_IN_BUF_DISCARD 64
#define VI_IO_OUT_BUF_DISCARD 128

/* Entry points. Only these, viStatusDesc and qvVisaVersion leave the library. */
#if defined(QV_VISA_BUILDING)
#define QV_VISA_EXPORT __attribute__((visibility("default")))
#else
#define QV_VISA_EXPORT
#endif

QV_VISA_EXPORT ViStatus viOpenDefaultRM(ViPSession vi);
QV_VISA_EXPORT ViStatus viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout,
                               ViPSession vi);
QV_VISA_EXPORT ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViPFindList vi, ViPUInt32 retCnt,
                                   ViChar desc[]);
QV_VISA_EXPORT ViStatus viFindNext(ViFindList vi, ViChar desc[]);
QV_VISA_EXPORT ViStatus viClose(ViObject vi);
QV_VISA_EXPORT ViStatus viRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
QV_VISA_EXPORT ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
QV_VISA_EXPORT ViStatus viFlush(ViSession vi, ViUInt16 mask);
QV_VISA_EXPORT ViStatus viClear(ViSession vi);
QV_VISA_EXPORT ViStatus viGetAttribute(ViObject vi, ViAttr attrName, void* attrValue);
QV_VISA_EXPORT ViStatus viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue);
QV_VISA_EXPORT ViStatus viStatusDesc(ViObject vi, ViStatus status, ViChar desc[]);

/* Version of this library as "major.minor.release.build". */
QV_VISA_EXPORT const char* qvVisaVersion(void);

/* Function-pointer types for binding the entry points by name at run time. */
typedef ViStatus (*ViOpenDefaultRMFn)(ViPSession);
typedef ViStatus (*ViOpenFn)(ViSession, ViConstRsrc, ViAccessMode, ViUInt32, ViPSession);
typedef ViStatus (*ViFindRsrcFn)(ViSession, ViConstString, ViPFindList, ViPUInt32, ViChar*);
typedef ViStatus (*ViFindNextFn)(ViFindList, ViChar*);
typedef ViStatus (*ViCloseFn)(ViObject);
typedef ViStatus (*ViReadFn)(ViSession, ViPBuf, ViUInt32, ViPUInt32);
typedef ViStatus (*ViWriteFn)(ViSession, ViConstBuf, ViUInt32, ViPUInt32);
typedef ViStatus (*ViFlushFn)(ViSession, ViUInt16);
typedef ViStatus (*ViClearFn)(ViSession);
typedef ViStatus (*ViGetAttributeFn)(ViObject, ViAttr, void*);
typedef ViStatus (*ViSetAttributeFn)(ViObject, ViAttr, ViAttrState);

#ifdef __cplusplus
}
#endif

#endif
