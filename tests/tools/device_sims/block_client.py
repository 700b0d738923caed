"""Reads analyzer-sim's block trace with PyVISA-py, a VISA implementation written by others.

Usage: block_client.py HOST PORT. Prints the raw reply of one trace query, read through PyVISA-py,
in hex on the first line, then the floats PyVISA-py decodes from those same bytes, one per line.
One query only: the simulator sweeps on, so a second query may bring another trace.
"""
import sys

import pyvisa
import pyvisa.util


def read_block(analyzer):
    # Byte counts from the block header: the data may hold line feeds, the read terminator.
    head = analyzer.read_bytes(2)
    digits = int(head[1:2])
    length = analyzer.read_bytes(digits)
    data = analyzer.read_bytes(int(length) + 1)  # with the line feed
    return head + length + data


def main():
    host, port = sys.argv[1], int(sys.argv[2])
    manager = pyvisa.ResourceManager("@py")
    analyzer = manager.open_resource("TCPIP0::%s::%d::SOCKET" % (host, port), write_termination="\n",
                                     read_termination="\n", timeout=3000)
    analyzer.write(":SENS:FREQ:STAR 150000")
    analyzer.write(":SENS:FREQ:STOP 30000000")
    analyzer.write(":TRAC:DATA? TRACE1")
    raw = read_block(analyzer)
    print(raw.hex())
    for value in pyvisa.util.from_ieee_block(raw, datatype="f", is_big_endian=True):
        print(repr(value))
    analyzer.close()


if __name__ == "__main__":
    main()
