// A VISA library with only some entry points, for the binding's tests. Built twice: without
// viClear and without viWrite.
#include "platform/visa/visa_api.h"

// C names with default visibility, so each entry point can be looked up by name in the built
// library.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

// Fixed handles: 1 for the resource manager here, 2 for every session viOpen opens.
STUB_EXPORT ViStatus viOpenDefaultRM(ViPSession vi) {
    *vi = 1;
    return VI_SUCCESS;
}
STUB_EXPORT ViStatus viOpen(ViSession, ViConstRsrc, ViAccessMode, ViUInt32, ViPSession vi) {
    *vi = 2;
    return VI_SUCCESS;
}
STUB_EXPORT ViStatus viFindRsrc(ViSession, ViConstString, ViPFindList, ViPUInt32, ViChar*) {
    // Resource searches always find nothing.
    return VI_ERROR_RSRC_NFOUND;
}
STUB_EXPORT ViStatus viFindNext(ViFindList, ViChar*) {
    return VI_ERROR_RSRC_NFOUND;
}
STUB_EXPORT ViStatus viClose(ViObject) {
    return VI_SUCCESS;
}
STUB_EXPORT ViStatus viRead(ViSession, ViPBuf, ViUInt32, ViPUInt32) {
    // Every read times out.
    return VI_ERROR_TMO;
}
#ifndef STUB_OMIT_WRITE
// Reports every byte as written.
STUB_EXPORT ViStatus viWrite(ViSession, ViConstBuf, ViUInt32 cnt, ViPUInt32 retCnt) {
    *retCnt = cnt;
    return VI_SUCCESS;
}
#endif
STUB_EXPORT ViStatus viFlush(ViSession, ViUInt16) {
    return VI_SUCCESS;
}
#ifndef STUB_OMIT_CLEAR
STUB_EXPORT ViStatus viClear(ViSession) {
    return VI_SUCCESS;
}
#endif
STUB_EXPORT ViStatus viGetAttribute(ViObject, ViAttr, void*) {
    // No attribute can be read, while setting one succeeds without storing anything.
    return VI_ERROR_NSUP_ATTR;
}
STUB_EXPORT ViStatus viSetAttribute(ViObject, ViAttr, ViAttrState) {
    return VI_SUCCESS;
}
