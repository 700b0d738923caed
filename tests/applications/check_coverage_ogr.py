"""Opens the written KML files with GDAL's ogrinfo: 3 features each; a track with points is a
LINESTRING Z of its point count, one without reads LINESTRING EMPTY."""
import glob
import re
import subprocess
import sys


def main():
    files = sorted(glob.glob(sys.argv[1] + "/out/*.kml"))
    assert len(files) == 2, files
    for path in files:
        out = subprocess.run(["ogrinfo", "-ro", "-al", path], capture_output=True, text=True, check=True).stdout
        assert re.search(r"Feature Count: 3\b", out), out
        geometries = re.findall(r"^\s*(LINESTRING[^\n]*)$", out, re.M)
        assert len(geometries) == 3, geometries
        assert geometries[0].startswith("LINESTRING Z (") and geometries[0].count(",") == 1, geometries[0]
        assert geometries[1].strip() == "LINESTRING EMPTY", geometries[1]
        assert geometries[2].startswith("LINESTRING Z (") and geometries[2].count(",") == 1, geometries[2]
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
