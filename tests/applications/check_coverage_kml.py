"""Reads the written KML files with xml.etree: the KML 2.2 namespace, the element order inside
Placemark and LineString, and lon,lat,height triples in range."""
import glob
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.opengis.net/kml/2.2}"


def check(path):
    root = ET.parse(path).getroot()
    assert root.tag == NS + "kml", root.tag
    document = root.find(NS + "Document")
    assert document is not None
    assert document.find(NS + "name").text.startswith("out_")
    placemarks = document.findall(NS + "Placemark")
    assert len(placemarks) == 3, len(placemarks)
    styles = document.findall(NS + "Style")
    assert len(styles) == 3 and all(s.get("id") == "transPurpleLineGreenPoly" for s in styles)
    counts = []
    for placemark in placemarks:
        order = [child.tag[len(NS):] for child in placemark]
        assert order == ["name", "visibility", "description", "styleUrl", "LineString"], order
        line = placemark.find(NS + "LineString")
        order = [child.tag[len(NS):] for child in line]
        assert order == ["tessellate", "altitudeMode", "coordinates"], order
        assert line.find(NS + "altitudeMode").text == "absolute"
        triples = line.find(NS + "coordinates").text.split()
        for triple in triples:
            lon, lat, height = (float(v) for v in triple.split(","))
            assert -180 <= lon <= 180 and -90 <= lat <= 90 and height >= 0, triple
        counts.append(len(triples))
    return counts


def main():
    files = sorted(glob.glob(sys.argv[1] + "/out/*.kml"))
    assert len(files) == 2, files
    counts = [check(path) for path in files]
    assert counts == [[2, 0, 2], [2, 0, 2]], counts
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
