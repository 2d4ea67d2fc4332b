#!/usr/bin/env python3
"""Reads a plotted sheet with Python's own XML parser and checks what a person looking at it sees.

The SVG must be well-formed, in millimetres, turned over once so that y runs up, with one group per
viewport ("viewport-<n>") and one for the sheet's own entities ("paper"). Every curve is a polyline
of at least two points with a positive pen width and a valid dash pattern, lying inside the frame
of its viewport when the frame is drawn, and inside the page. Every raster is a PNG image embedded
as a data URI, of the size and with the pixels it was drawn with. Every text has a positive size and
its top-left corner inside its viewport's frame and the page. The curves, rasters (their sizes and pixels, red,
green, blue and alpha in hexadecimal), dashed curves and texts of each group are compared with what the
command line expects.

  read_sheet.py --sample <program> ...   runs the program with the path of the SVG to write
  read_sheet.py --host <tyhost> ...      runs the host program's default scenario writing the SVG
"""
import argparse
import base64
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
TOLERANCE = 1e-3


class SheetError(Exception):
    pass


def check(condition, message):
    if not condition:
        raise SheetError(message)


def millimetres(text, what):
    check(text is not None and text.endswith("mm"), f"{what} {text!r} is not in millimetres")
    value = float(text[:-2])
    check(value > 0, f"{what} {text!r} is not positive")
    return value


def points_of(element):
    pairs = element.get("points", "").split()
    points = []
    for pair in pairs:
        x, y = pair.split(",")
        points.append((float(x), float(y)))
    return points


def chunks_of(data):
    position = len(PNG_SIGNATURE)
    while position + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        yield kind, data[position + 8:position + 8 + length]
        position += 12 + length


def unfiltered(rows, width):
    """The pixel bytes of 8-bit RGBA rows, each behind its filter byte, with the filters undone."""
    stride = width * 4
    previous = bytearray(stride)
    pixels = bytearray()
    for start in range(0, len(rows), stride + 1):
        kind, row = rows[start], bytearray(rows[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - corner
                nearest = min((abs(estimate - left), 0, left), (abs(estimate - up), 1, up),
                              (abs(estimate - corner), 2, corner))[2]
                row[i] = (row[i] + nearest) & 255
        pixels += row
        previous = row
    return bytes(pixels)


def png_image(href):
    """Width, height and RGBA pixels of an embedded PNG image."""
    prefix = "data:image/png;base64,"
    check(href is not None and href.startswith(prefix), "a raster is not an embedded PNG image")
    data = base64.b64decode(href[len(prefix):], validate=True)
    check(data.startswith(PNG_SIGNATURE), "an embedded raster does not start as a PNG file does")
    chunks = list(chunks_of(data))
    check(chunks and chunks[0][0] == b"IHDR", "an embedded PNG image has no header chunk first")
    width, height, depth, colour = struct.unpack(">IIBB", chunks[0][1][:10])
    check(depth == 8 and colour == 6, "an embedded PNG image is not 8-bit red, green, blue and alpha")
    rows = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    check(len(rows) == height * (width * 4 + 1), "an embedded PNG image holds rows of another size")
    return width, height, unfiltered(rows, width)


def corner_of(text):
    """The text's top-left corner on the sheet: its matrix takes the glyphs' y (down) along its
    third and fourth values, and its baseline starts one size below the corner."""
    transform = text.get("transform", "")
    check(transform.startswith("matrix(") and transform.endswith(")"), f"a text is placed by {transform!r}")
    values = [float(v) for v in transform[len("matrix("):-1].split()]
    check(len(values) == 6, f"a text is placed by {transform!r}")
    size = float(text.get("font-size"))
    return (values[4] - values[2] * size, values[5] - values[3] * size)


def check_pen(curve, where):
    check(float(curve.get("stroke-width", "0")) > 0, f"a curve of {where} has no pen width")
    dashes = curve.get("stroke-dasharray")
    if dashes is None:
        return False
    lengths = [float(value) for value in dashes.split()]
    check(len(lengths) % 2 == 0 and all(value >= 0 for value in lengths) and sum(lengths) > 0,
          f"a curve of {where} has the dash pattern {dashes!r}")
    return True


def frame_box(group, where):
    frames = [element for element in group.iter(SVG + "polyline") if element.get("class") == "frame"]
    check(len(frames) <= 1, f"{where} has {len(frames)} frames")
    if not frames:
        return None
    points = points_of(frames[0])
    check(len(points) == 5 and points[0] == points[-1], f"the frame of {where} is not a closed rectangle")
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return min(xs), min(ys), max(xs), max(ys)


def inside(point, box):
    x, y = point
    return box[0] - TOLERANCE <= x <= box[2] + TOLERANCE and box[1] - TOLERANCE <= y <= box[3] + TOLERANCE


def read_group(group, page, clip_ids):
    where = group.get("id")
    box = frame_box(group, where)
    counts = {"curves": 0, "dashed": 0, "rasters": [], "pixels": [], "texts": []}
    for curve in group.iter(SVG + "polyline"):
        if curve.get("class") != "curve":
            continue
        points = points_of(curve)
        check(len(points) >= 2, f"a curve of {where} has {len(points)} points")
        for point in points:
            check(inside(point, page), f"a curve of {where} leaves the page at {point}")
            check(box is None or inside(point, box), f"a curve of {where} leaves its frame at {point}")
        counts["curves"] += 1
        counts["dashed"] += check_pen(curve, where)
    for clipped in group.iter(SVG + "g"):
        reference = clipped.get("clip-path", "")
        check(reference == "" or reference[5:-1] in clip_ids, f"{where} clips by {reference!r}, which is not there")
    for text in group.iter(SVG + "text"):
        check(text.get("class") == "text", f"{where} holds a text that is not of the class text")
        check(float(text.get("font-size", "0")) > 0, f"a text of {where} has no size")
        corner = corner_of(text)
        check(inside(corner, page), f"a text of {where} starts off the page at {corner}")
        check(box is None or inside(corner, box), f"a text of {where} starts outside its frame at {corner}")
        counts["texts"].append(text.text or "")
    for image in group.iter(SVG + "image"):
        check(image.get("class") == "raster", f"{where} holds an image that is not a raster")
        width, height, pixels = png_image(image.get(XLINK_HREF) or image.get("href"))
        counts["rasters"].append(f"{width}x{height}")
        counts["pixels"].append(pixels.hex())
    return counts


def read_sheet(path):
    root = ET.parse(path).getroot()
    check(root.tag == SVG + "svg", f"the root element is {root.tag}, not an SVG picture")
    width = millimetres(root.get("width"), "the width")
    height = millimetres(root.get("height"), "the height")
    left, top, view_width, view_height = (float(value) for value in root.get("viewBox", "").split())
    check(abs(view_width - width) < TOLERANCE and abs(view_height - height) < TOLERANCE,
          "one unit of the picture is not one millimetre")
    turned = [child for child in root if child.tag == SVG + "g"]
    check(len(turned) == 1 and turned[0].get("transform") == "scale(1,-1)",
          "the picture is not turned over once so that y runs up")
    # The page in the sheet's coordinates, where y runs up.
    page = (left, -(top + view_height), left + view_width, -top)
    clip_ids = {clip.get("id") for clip in root.iter(SVG + "clipPath")}
    groups = {}
    for group in turned[0]:
        check(group.tag == SVG + "g" and group.get("id"), "the turned picture holds something that is not a group")
        name = group.get("id")
        check(name == "paper" or name.startswith("viewport-"), f"a group is named {name!r}")
        check(name not in groups, f"two groups are named {name!r}")
        groups[name] = read_group(group, page, clip_ids)
    return groups


def expectations(pairs):
    expected = {}
    for pair in pairs or []:
        name, value = pair.split("=")
        expected[name] = value
    return expected


def compare(groups, arguments):
    found_curves = {name: str(counts["curves"]) for name, counts in groups.items() if counts["curves"]}
    check(found_curves == expectations(arguments.curves), f"curves per group: {found_curves}")
    found_rasters = {name: ",".join(counts["rasters"]) for name, counts in groups.items() if counts["rasters"]}
    check(found_rasters == expectations(arguments.rasters), f"rasters per group: {found_rasters}")
    if arguments.pixels is not None:
        found_pixels = {name: ",".join(counts["pixels"]) for name, counts in groups.items() if counts["pixels"]}
        check(found_pixels == expectations(arguments.pixels), f"raster pixels per group: {found_pixels}")
    if arguments.texts is not None:
        found_texts = {name: ",".join(counts["texts"]) for name, counts in groups.items() if counts["texts"]}
        check(found_texts == expectations(arguments.texts), f"texts per group: {found_texts}")
    if arguments.dashed is not None:
        found_dashed = {name: str(counts["dashed"]) for name, counts in groups.items() if counts["dashed"]}
        check(found_dashed == expectations(arguments.dashed), f"dashed curves per group: {found_dashed}")


def run(command, folder):
    environment = dict(os.environ, TMP=folder, TEMP=folder)
    command = [os.path.abspath(command[0])] + command[1:]
    done = subprocess.run(command, cwd=folder, env=environment, capture_output=True, text=True)
    check(done.returncode == 0, f"{command[0]} ended with {done.returncode}:\n{done.stdout}{done.stderr}")


def main():
    parser = argparse.ArgumentParser()
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--sample")
    source.add_argument("--host")
    parser.add_argument("--curves", nargs="*")
    parser.add_argument("--rasters", nargs="*")
    parser.add_argument("--dashed", nargs="*")
    parser.add_argument("--pixels", nargs="*")
    parser.add_argument("--texts", nargs="*")
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        sheet = os.path.join(folder, "sheet.svg")
        if arguments.sample:
            run([arguments.sample, sheet], folder)
        else:
            run([arguments.host, "--sheet", sheet], folder)
        try:
            compare(read_sheet(sheet), arguments)
        except (SheetError, ET.ParseError, ValueError) as error:
            print(f"{sheet}: {error}", file=sys.stderr)
            return 1
    print("sheet reads as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
