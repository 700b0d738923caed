"""Talks to gps-sim on its pseudo-terminal with pyserial and checks its sentences with pynmea2.

Usage: nmea_client.py PTY. Prints "ok" and exits 0 when the module behaves; exits 1 with the reason.
"""
import sys
import time

import pynmea2
import serial


def fail(reason):
    print(reason)
    sys.exit(1)


def main():
    port = serial.Serial(sys.argv[1], 9600, timeout=3)
    # The periodic sentences of one second: six types, every checksum right.
    seen = set()
    deadline = time.monotonic() + 3.5
    while time.monotonic() < deadline and len(seen) < 6:
        line = port.readline().decode("ascii")
        if not line:
            continue
        if not line.endswith("\r\n"):
            fail("no CR LF after " + repr(line))
        seen.add(pynmea2.parse(line.strip(), check=True).sentence_type)
    if seen != {"GGA", "GLL", "GSA", "GSV", "RMC", "ZDA"}:
        fail("periodic sentences: " + ",".join(sorted(seen)))

    # Quieten the module as Quorvel does (frames end at the checksum), then ask for one fix.
    for body in ("PERDOUT,GGA,0", "PERDOUT,GLL,0", "PERDOUT,GSA,0", "PERDOUT,GSV,0", "PERDOUT,RMC,0",
                 "PERDOUT,ZDA,0"):
        port.write(str(pynmea2.ProprietarySentence("ERD", body[4:].split(","))).encode("ascii"))
    # A burst already on its way is dropped; after the switches there is none.
    time.sleep(0.3)
    port.reset_input_buffer()
    port.write(b"$GPGPQ,RMC*21")
    fix = pynmea2.parse(port.readline().decode("ascii").strip(), check=True)
    if fix.sentence_type != "RMC" or fix.status != "A":
        fail("fix: " + str(fix))
    if abs(fix.latitude - 48.1173) > 0.01 or abs(fix.longitude - 11.5167) > 0.01:
        fail("position: %f %f" % (fix.latitude, fix.longitude))
    if abs(fix.spd_over_grnd - 22.4) > 1e-9:
        fail("speed: %s" % fix.spd_over_grnd)
    # Nothing periodic any more.
    port.timeout = 1.2
    extra = port.readline()
    if extra:
        fail("still sending: " + repr(extra))
    print("ok")


if __name__ == "__main__":
    main()
