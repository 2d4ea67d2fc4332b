#!/usr/bin/env python3
"""Runs the host program's default scenario and reads the picture of the sheet it writes with the
standard library's XML parser, independent of the plotter that wrote it: every view of the plate,
and the copy of one, is drawn in a viewport group of its own, at its place on the sheet, with the
curves it shows; the section and detail views show their labels below them.

Usage: check_sheet_svg.py TYHOST      exit status 1 when the picture is not what the views show.
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"

# Each view: where its middle lies on the sheet (millimetres, y up), the curves it draws after the
# scenario moved the hole and edited the base view to visible edges only, and the width and
# height they cover. The base view draws its outline but no longer the hole's hidden lines; the
# top view its outline and hole; the section its two cut rectangles and the far halves of the
# hole's circles; the detail, at 2:1, the edges inside its circle and the hole's hidden lines,
# its boundary arcs being left to its full boundary. The copy of the top view, left alone below the
# base view when the copy of the base view was erased, draws what the top view drew when copied.
VIEWS = {
    "base view": {"centre": (110.0, 150.0), "curves": 4, "size": (100.0, 10.0)},
    "projected view": {"centre": (110.0, 230.0), "curves": 5, "size": (100.0, 60.0)},
    "copied projected view": {"centre": (110.0, 105.0), "curves": 5, "size": (100.0, 60.0)},
    "section view": {"centre": (280.0, 150.0), "curves": 10, "size": (100.0, 10.0)},
    "detail view": {"centre": (290.0, 60.0), "curves": 4, "size": (97.980, 20.0)},
}
TOLERANCE = 0.01
# The views whose labels the scenario shows, by the word their label's first line begins with.
LABELS = {"section view": "SECTION", "detail view": "DETAIL"}


def compose(outer, inner):
    """The affine map (a, b, c, d, e, f) of SVG that applies `inner`, then `outer`."""
    a1, b1, c1, d1, e1, f1 = outer
    a2, b2, c2, d2, e2, f2 = inner
    return (a1 * a2 + c1 * b2, b1 * a2 + d1 * b2, a1 * c2 + c1 * d2, b1 * c2 + d1 * d2,
            a1 * e2 + c1 * f2 + e1, b1 * e2 + d1 * f2 + f1)


def transform_of(element):
    """The element's own transform attribute: translate, scale and matrix, in their order."""
    result = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    text = element.get("transform", "")
    for name, arguments in re.findall(r"(\w+)\s*\(([^)]*)\)", text):
        values = [float(v) for v in re.split(r"[\s,]+", arguments.strip()) if v]
        if name == "translate":
            step = (1.0, 0.0, 0.0, 1.0, values[0], values[1] if len(values) > 1 else 0.0)
        elif name == "scale":
            step = (values[0], 0.0, 0.0, values[1] if len(values) > 1 else values[0], 0.0, 0.0)
        elif name == "matrix":
            step = tuple(values)
        else:
            raise ValueError("transform %s is not read here" % name)
        result = compose(result, step)
    return result


def points_of(polyline, transform):
    """The polyline's points on the sheet: through the transforms around it, y turned up."""
    a, b, c, d, e, f = transform
    points = []
    for pair in polyline.get("points", "").split():
        x, y = (float(v) for v in pair.split(","))
        points.append((a * x + c * y + e, -(b * x + d * y + f)))
    return points


def collect(element, transform, group, groups):
    transform = compose(transform, transform_of(element))
    if element.tag == SVG + "g" and element.get("id", "").startswith("viewport-"):
        group = element.get("id")
    if element.tag == SVG + "polyline" and element.get("class") == "curve" and group:
        groups.setdefault(group, []).append(points_of(element, transform))
    for child in element:
        collect(child, transform, group, groups)


def collect_texts(element, transform, texts):
    transform = compose(transform, transform_of(element))
    if element.tag == SVG + "text" and element.get("class") == "text":
        a, b, c, d, e, f = transform
        texts.append((element.text or "", (e, -f)))
    for child in element:
        collect_texts(child, transform, texts)


def sheet_texts(svg_path):
    """The lines of text on the sheet with the start of their baseline."""
    texts = []
    collect_texts(ElementTree.parse(svg_path).getroot(), (1.0, 0.0, 0.0, 1.0, 0.0, 0.0), texts)
    return texts


def check_labels(texts):
    """A label's first line lies below its view, starting within the view's width."""
    failures = []
    for name, word in LABELS.items():
        cx, cy = VIEWS[name]["centre"]
        width, height = VIEWS[name]["size"]
        below = [(x, y) for text, (x, y) in texts
                 if text.startswith(word) and cx - width / 2 <= x <= cx + width / 2 and y < cy - height / 2]
        if not below:
            failures.append("%s: no label beginning with %s below it" % (name, word))
    return failures


def curve_groups(svg_path):
    """The curves of each viewport group, as lists of points on the sheet."""
    groups = {}
    collect(ElementTree.parse(svg_path).getroot(), (1.0, 0.0, 0.0, 1.0, 0.0, 0.0), None, groups)
    return groups


def extents(curves):
    xs = [x for curve in curves for x, _ in curve]
    ys = [y for curve in curves for _, y in curve]
    return min(xs), min(ys), max(xs), max(ys)


def check(groups):
    """The failures, one line each."""
    failures = []
    if len(groups) != len(VIEWS):
        failures.append("%d viewport groups draw curves, not %d" % (len(groups), len(VIEWS)))
    for name, view in VIEWS.items():
        cx, cy = view["centre"]
        found = None
        for group, curves in groups.items():
            left, bottom, right, top = extents(curves)
            if left <= cx <= right and bottom <= cy <= top:
                found = (group, curves, (left, bottom, right, top))
        if found is None:
            failures.append("%s: no group draws around (%g, %g)" % (name, cx, cy))
            continue
        group, curves, (left, bottom, right, top) = found
        if len(curves) != view["curves"]:
            failures.append("%s (%s): %d curves, not %d" % (name, group, len(curves), view["curves"]))
        width, height = view["size"]
        if abs(right - left - width) > TOLERANCE or abs(top - bottom - height) > TOLERANCE:
            failures.append("%s (%s): covers %.3f x %.3f, not %.3f x %.3f"
                            % (name, group, right - left, top - bottom, width, height))
        if abs((left + right) / 2 - cx) > TOLERANCE or abs((bottom + top) / 2 - cy) > TOLERANCE:
            failures.append("%s (%s): centred at (%.3f, %.3f)" % (name, group, (left + right) / 2, (bottom + top) / 2))
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        sheet = os.path.join(folder, "sheet.svg")
        environment = dict(os.environ, TMP=folder, TEMP=folder)
        run = subprocess.run([sys.argv[1], "--sheet", sheet], env=environment, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            return 1
        failures = check(curve_groups(sheet)) + check_labels(sheet_texts(sheet))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
