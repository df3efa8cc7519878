"""What the tests of the HTML report share: the program's run, the strict parse, a record's
field by its data-field path, and the charts' frames and colours in a browser's PNG."""

import os
import shutil
import subprocess

import html5lib

BINARY = os.environ.get("VELMORA_BINARY", "velmora")
CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")


def run(*args):
    return subprocess.run([BINARY, *args], capture_output=True, text=True, timeout=120)


SVG = "{http://www.w3.org/2000/svg}"


def parse(text):
    # Strict: any parse error raises.
    return html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(text)


def field(record, path):
    value = record
    for key in path.split("."):
        value = value[int(key)] if isinstance(value, list) else value[key]
    return value


WIDTH = 1000
FIT_BLUE, DATA_ORANGE, LIFE_GREEN = (0x00, 0x72, 0xB2), (0xD5, 0x5E, 0x00), (0x00, 0x9E, 0x73)


def near(pixel, colour, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel[:3], colour))


def frames(image):
    """The charts' frames: the rows where a black line spans a chart's frame (a curve may
    cross it), paired top and bottom, as (top, bottom, left, right)."""
    width, height = image.size
    pixels = image.load()
    edges = []
    for y in range(height):
        # Black, or the grey of an antialiased black line across two rows
        # (the tables' borders are a lighter grey, #999, and never darker).
        dark = [(x, max(pixels[x, y])) for x in range(width)
                if max(pixels[x, y]) < 180 and max(pixels[x, y]) - min(pixels[x, y]) < 30]
        if len(dark) < 400:
            continue
        left, right = dark[0][0], dark[-1][0]
        darkest = min(v for _, v in dark)
        # A chart's frame is 540 of its 640 units wide.
        if 500 < right - left < 600 and len(dark) > 0.8 * (right - left) and darkest < 110:
            if not edges or y > edges[-1][0] + 2:
                edges.append((y, left, right))
    return [(edges[i][0], edges[i + 1][0], edges[i][1], edges[i][2]) for i in range(0, len(edges) - 1, 2)]
