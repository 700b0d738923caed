"""Reads iso_chart.csv with Python's csv module: ";" after every field, two header lines."""
import csv
import sys


def main():
    with open(sys.argv[1] + "/iso_chart.csv", newline="", encoding="utf-8") as f:
        raw = f.read()
    assert raw.endswith("\r\n") and "\n" not in raw.replace("\r\n", ""), "CR LF line ends"
    rows = list(csv.reader(raw.splitlines(), delimiter=";"))
    assert rows[0] == ["Freq", "Set Current", "Get Current", ""], rows[0]
    assert rows[1] == ["[Hz]", "[mA]", "[mA]", ""], rows[1]
    data = [(int(r[0]), float(r[1]), float(r[2])) for r in rows[2:]]
    assert all(r[3] == "" and len(r) == 4 for r in rows[2:])
    assert data == [(500000, 0.0, 30.25), (100000000, 100.0, 99.5), (300000000, 66.67, 66.6)], data
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
