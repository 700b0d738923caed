/* Extra entry points of the simulated VISA library (libqvvisa_sim.so), for tests that load it with
   dlopen and need the instrument behind a resource: script its faults, read its command log. */
#ifndef QV_TOOLS_ANALYZER_SIM_QVSIM_API_H
#define QV_TOOLS_ANALYZER_SIM_QVSIM_API_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The quorvel::SimInstrument behind a resource name, created on first use (before or after viOpen);
   NULL when the name maps to no simulated instrument. Valid until qvsim_reset. */
void* qvsim_instrument(const char* resource);

/* The resources viFindRsrc lists, separated by "," or line feeds; NULL restores the default list
   (the USB name of every profile). A name written with a leading "!" is counted, but viFindNext
   fails with VI_ERROR_IO when it comes to it. */
void qvsim_set_usb_resources(const char* names);

/* Closes every session and forgets every instrument. */
void qvsim_reset(void);

/* Sets one fault switch of a resource's instrument: "no_reply", "write_failure", "truncated_block",
   "link_closed", "nan_value", "bad_value" (the middle value of a list trace is "ERR"), "repeat_frame" (0 or
   1; the next zero-span click frame repeats the last one), "reply_delay_ms", "overlong_reply" (bytes),
   "garbage_reply" (0 or 1; every reply is replaced by as many bytes that are no number, "#?xxx...",
   before its terminator), "close_after_commands" (n > 0: the link closes at the n-th command from
   now, which is still received; only the first half of its reply arrives, then writes and reads
   fail as with "link_closed"; 0 takes the count away), "esr_incomplete_polls" (so many "*ESR?" replies with
   bit 0 clear; -1 for ever), "exception" (0 or 1): calls on its sessions throw a C++ exception inside the
   library, which its C boundary turns into VI_ERROR_SYSTEM_ERROR, "switched_off" (0 or 1): viOpen of any of
   its names fails (VI_ERROR_RSRC_NFOUND for a USB name, VI_ERROR_TMO for a LAN name, as no host answers) and
   the sessions opened before fail with VI_ERROR_CONN_LOST, and "exclusive" (0 or 1): viOpen gives
   VI_ERROR_RSRC_BUSY while another session to it is open. Returns 0, or -1 for an unknown resource or
   switch. */
int qvsim_set_fault(const char* resource, const char* fault, long value);

/* Makes the LAN address (the second field of "TCPIP0::<address>::INSTR", any case) reach the
   instrument of a profile: an analyzer exchanged behind one address. Sessions opened before keep
   the instrument they had; a later viOpen gets the new one. NULL or "" as profile takes the
   address away again. Returns 0, or -1 for an empty address or an unknown profile. */
int qvsim_set_address_profile(const char* address, const char* profile);

/* Copies the command log (one command a line, each ending with a line feed) into buffer, cut to
   size - 1 bytes and zero-terminated; clears the log when clear is non-zero. Returns the full
   length, or -1 for an unknown resource. */
long qvsim_command_log(const char* resource, char* buffer, size_t size, int clear);

/* Puts a simulated device behind a serial resource ("ASRL3::INSTR", or a port by its device name,
   "ASRL/dev/ttyUSB2::INSTR"; viOpen finds a device name only while a device is behind it, and
   answers VI_ERROR_RSRC_NFOUND otherwise, as a library that knows its ports by number only):
   device "gps:<profile>" (a
   GPS module, tools/gps_sim) or "relay:<profile>" (a relay box, tools/relay_sim); NULL or ""
   takes it away again (the plain logging peer answers). baud is the rate the port's
   configuration gives a new session (0: 9600). Sessions opened before keep what they had. The
   environment variable QVSIM_SERIAL_PEERS sets the same for trying the program by hand:
   "ASRL1=gps:navk1,ASRL2=relay:relay-9600". Returns 0, or -1 for an unknown resource or device. */
int qvsim_set_serial_peer(const char* resource, const char* device, unsigned long baud);

/* The quorvel::SerialPeer (tools/sim_common/serial_peer.h) behind a serial resource, NULL when none
   is set. Valid until qvsim_reset or the next qvsim_set_serial_peer of that resource. */
void* qvsim_serial_peer(const char* resource);

/* The clock sweeps run on, in ms: a sweep lasts its sweep time on it, and "*ESR?" shows the
   operation complete (bit 0, and a pending "*OPC") only after it, and a delayed reply
   ("reply_delay_ms") is ready after its delay on it. NULL (the default): sweeps complete at once.
   Tests point it at their virtual clock, which does not run while a read waits: a read gets a
   reply that is ready within its time-out on that clock at once, and times out at once when
   there is none, so a missing or late reply costs no real time (a late one stays queued). */
void qvsim_set_clock(long long (*now_ms)(void));

/* The count the next command of any simulated instrument is logged with
   (quorvel::SimInstrument::StampedCommandLog), so a test can place its own notes among them. */
unsigned long long qvsim_next_log_stamp(void);

typedef void* (*QvsimInstrumentFn)(const char*);
typedef void (*QvsimSetUsbResourcesFn)(const char*);
typedef void (*QvsimResetFn)(void);
typedef int (*QvsimSetFaultFn)(const char*, const char*, long);
typedef long (*QvsimCommandLogFn)(const char*, char*, size_t, int);
typedef int (*QvsimSetSerialPeerFn)(const char*, const char*, unsigned long);
typedef void* (*QvsimSerialPeerFn)(const char*);
typedef void (*QvsimSetClockFn)(long long (*)(void));
typedef unsigned long long (*QvsimNextLogStampFn)(void);
typedef int (*QvsimSetAddressProfileFn)(const char*, const char*);

#ifdef __cplusplus
}
#endif

#endif
