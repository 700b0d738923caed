"""Reads out/coverage.txt with Python's csv module: ";" between 15 fields, the header once."""
import csv
import sys


def main():
    with open(sys.argv[1] + "/out/coverage.txt", newline="", encoding="utf-8") as f:
        raw = f.read()
    assert raw.endswith("\r\n") and "\n" not in raw.replace("\r\n", ""), "CR LF line ends"
    rows = list(csv.reader(raw.splitlines(), delimiter=";"))
    assert rows[0][0] == "Index" and rows[0][14] == "LevC[dBm]", rows[0]
    assert sum(1 for r in rows if r[0] == "Index") == 1
    assert len(rows) == 5, len(rows)
    for row in rows:
        assert len(row) == 15, row
    for row in rows[1:]:
        float(row[4]), float(row[6])
        assert row[1] in ("fix", "nofix")
        assert row[9] == "140000000" and row[13] == "148000000"
        assert row[11] == "off" and row[12] == ""
        for level in (row[10], row[14]):
            assert "." in level and len(level.split(".")[1]) == 2, level
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
