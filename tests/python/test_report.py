"""`velmora report` as a reader sees it: the HTML parses strictly, holds
nothing from elsewhere, shows the JSON record's numbers, says why a file was
not reported, stays small; headless Chromium draws it (each chart's frame,
its data points and fit inside it) and prints it. And Fit's plots: the
inline SVG of _repr_html_ and Fit.plot's matplotlib axes."""

import json
import math
import os
import re
import subprocess

import pytest

html5lib = pytest.importorskip("html5lib")

from report_pages import CHROMIUM, DATA_ORANGE, FIT_BLUE, LIFE_GREEN, SVG, WIDTH, field, frames, near, parse, run

SOURCE = os.environ.get("VELMORA_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLES = os.path.join(SOURCE, "samples")
OPTIONS = ["--life=10,50", "--at=50"]


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    folder = tmp_path_factory.mktemp("data")
    # Inspection data: start,end,count (an interval, left- and right-censored units).
    inspection = folder / "inspection.csv"
    inspection.write_text("start,end,count\n0,10,2\n10,20,3\n20,30,4\n30,,5\n")
    # One failure: the screens' analysis stops with its notice.
    stopped = folder / "ONEFAIL.DAT"
    stopped.write_text("10\n-20\n-30\n")
    return {
        "bearings": os.path.join(SAMPLES, "BEARINGS.DAT"),
        "censored": os.path.join(SAMPLES, "CENSORED.DAT"),
        "inspection": str(inspection),
        "stopped": str(stopped),
        "missing": str(folder / "MISSING.DAT"),
    }


@pytest.fixture(scope="module")
def report(files, tmp_path_factory):
    """A report of every kind of file, --dist=all, with its exit status and standard error."""
    out = tmp_path_factory.mktemp("report") / "all.html"
    order = [files[k] for k in ("bearings", "censored", "inspection", "stopped", "missing")]
    done = run("report", *order, "--dist=all", *OPTIONS, f"--output={out}")
    return {"path": out, "text": out.read_text(encoding="utf-8"), "status": done, "order": order}


def test_html_is_strict_html5_and_self_contained(report):
    text = report["text"]
    tree = parse(text)
    assert tree.find(".//title").text == "Life data analysis"
    assert "<script" not in text.lower()
    # The only URL is the SVG namespace; ids are referred to within the page.
    assert set(re.findall(r"https?://[^\"' )]+", text)) == {"http://www.w3.org/2000/svg"}
    assert not re.search(r"url\((?!#)", text)
    assert not re.search(r"@import|@font-face|<link|src=", text)
    ids = re.findall(r'\sid="([^"]+)"', text)
    assert len(ids) == len(set(ids))


def test_every_plot_has_a_title_and_a_text_alternative(report):
    tree = parse(report["text"])
    svgs = tree.findall(f".//{SVG}svg")
    # Two fitted files with eight families each, the stopped file's seven fits
    # with paper; the chosen fits have R(t) and h(t) as well.
    assert len(svgs) >= 16
    for svg in svgs:
        assert svg.get("role") == "img"
        assert svg.get("aria-label")
        assert svg.find(f"{SVG}title") is not None and svg.find(f"{SVG}title").text
        labels = svg.get("aria-labelledby").split()
        assert all(tree.find(f".//*[@id='{i}']") is not None for i in labels)


def records(files, name):
    done = run("analyze", files, "--dist=all", *OPTIONS, "--format=json")
    return {(r["distribution"]): r for r in map(json.loads, done.stdout.splitlines())}


def test_numbers_in_the_page_are_the_json_records(report, files):
    tree = parse(report["text"])
    checked = 0
    for number, path in enumerate(report["order"][:4], start=1):
        json_records = records(path, None)
        section = tree.find(f".//section[@id='s{number}']")
        for row in section.iter("tr"):
            distribution = row.get("data-distribution")
            for cell in row.iter("td"):
                if cell.get("data-field") is None:
                    continue
                expected = field(json_records[distribution], cell.get("data-field"))
                assert float(cell.get("data-value")) == expected, (path, distribution, cell.get("data-field"))
                # Shown in six significant digits, as the text block does.
                assert cell.text == "%.6g" % expected
                checked += 1
    assert checked > 150


def test_a_file_not_reported_says_which_and_why(report, files):
    assert report["status"].returncode == 1
    tree = parse(report["text"])
    missing = tree.find(".//section[@id='s5']")
    assert files["missing"] in "".join(missing.itertext())
    assert "No such file" in "".join(missing.itertext())
    stopped = "".join(tree.find(".//section[@id='s4']").itertext())
    assert "Weibull: the analysis stopped: Only one failure" in stopped
    # The other files are reported all the same.
    for number in (1, 2, 3):
        assert tree.find(f".//section[@id='s{number}']//{SVG}svg") is not None
    assert files["missing"] in report["status"].stderr


def test_inspection_data_has_turnbulls_points(report):
    section = "".join(parse(report["text"]).find(".//section[@id='s3']").itertext())
    assert "Turnbull's nonparametric estimate" in section
    assert "Failed between inspections (interval-censored)" in section


@pytest.mark.parametrize("case", ["missing folder", "exists", "force"])
def test_output_refusals(tmp_path, case):
    bearings = os.path.join(SAMPLES, "BEARINGS.DAT")
    if case == "missing folder":
        done = run("report", bearings, f"--output={tmp_path}/no/such/r.html")
        assert done.returncode == 2 and "does not exist" in done.stderr
        return
    target = tmp_path / "r.html"
    target.write_text("old")
    done = run("report", bearings, f"--output={target}", *(["--force"] if case == "force" else []))
    if case == "exists":
        assert done.returncode == 2 and "--force" in done.stderr
        assert target.read_text() == "old"
    else:
        assert done.returncode == 0 and target.read_text().startswith("<!DOCTYPE html>")


def test_one_sample_is_small(tmp_path):
    target = tmp_path / "one.html"
    assert run("report", os.path.join(SAMPLES, "BEARINGS.DAT"), "--dist=all", *OPTIONS,
               f"--output={target}").returncode == 0
    assert target.stat().st_size < 200_000


# --- In a browser --------------------------------------------------------------------------

@pytest.mark.skipif(CHROMIUM is None, reason="chromium is not installed")
def test_chromium_draws_the_charts_where_the_layout_puts_them(tmp_path):
    Image = pytest.importorskip("PIL.Image")
    page = tmp_path / "one.html"
    assert run("report", os.path.join(SAMPLES, "BEARINGS.DAT"), "--life=10", f"--output={page}").returncode == 0
    png = tmp_path / "one.png"
    subprocess.run([CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--force-device-scale-factor=1", f"--window-size={WIDTH},3400", f"--screenshot={png}",
                    page.as_uri()], capture_output=True, timeout=180, check=True)
    image = Image.open(png).convert("RGB")
    pixels = image.load()
    # Not blank: text and tables above the plots.
    inked = sum(1 for y in range(0, 600, 3) for x in range(0, WIDTH, 3) if sum(pixels[x, y]) < 300)
    assert inked > 500
    found = frames(image)
    # The chosen fit's three charts, one under the other, below the tables.
    assert len(found) == 3, found
    for (top, bottom, left, right), kind in zip(found, ("probability", "reliability", "hazard")):
        assert top > 600 and bottom - top > 250 and right - left > 450
        region = [pixels[x, y] for y in range(top + 2, bottom - 1, 2) for x in range(left + 2, right - 1, 2)]
        assert sum(near(p, FIT_BLUE) for p in region) > 100, kind
        if kind == "probability":
            assert sum(near(p, DATA_ORANGE) for p in region) > 30
            assert sum(near(p, LIFE_GREEN) for p in region) > 10
    # Nothing of a chart outside the content column.
    assert all(not near(pixels[x, y], FIT_BLUE) for y in range(found[0][0], found[0][1]) for x in range(0, 60))
    # B10 is read off the paper: its mark and bounds stand at 10 % on Weibull paper,
    # whose ordinate is ln(-ln(1 - p)) from 0.1 % at the frame's foot to 99.9 % at its top.
    top, bottom, left, right = found[0]
    rows = {y: sum(near(pixels[x, y], LIFE_GREEN, 25) for x in range(left, right)) for y in range(top, bottom)}
    paper = [math.log(-math.log(1 - p)) for p in (0.001, 0.1, 0.999)]
    expected = bottom - (paper[1] - paper[0]) / (paper[2] - paper[0]) * (bottom - top)
    assert abs(max(rows, key=rows.get) - expected) <= 3


@pytest.mark.skipif(CHROMIUM is None, reason="chromium is not installed")
@pytest.mark.parametrize("paper", ["A4", "Letter"])
def test_chromium_prints_it(tmp_path, paper):
    page = tmp_path / "two.html"
    assert run("report", os.path.join(SAMPLES, "BEARINGS.DAT"), os.path.join(SAMPLES, "CENSORED.DAT"),
               f"--output={page}").returncode == 0
    # The page size comes from the printer's paper: the report's @page sets margins only.
    text = page.read_text()
    assert "@page" in text and "size:" not in text.split("@page", 1)[1].split("}", 1)[0]
    pdf = tmp_path / "two.pdf"
    subprocess.run([CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
                    f"--print-to-pdf={pdf}", page.as_uri()], capture_output=True, timeout=180, check=True)
    data = pdf.read_bytes()
    assert data.startswith(b"%PDF")
    # Each file from a page of its own: at least two pages.
    assert len(re.findall(rb"/Type\s*/Page[^s]", data)) >= 2


# --- Fit's plots -----------------------------------------------------------------------------

velmora = pytest.importorskip("velmora")
BEARINGS = [17.88, 28.92, 33.0, 41.52, 42.12, 45.6, 48.48, 51.84, 51.96, 54.12, 55.56, 67.8, 68.64, 68.64,
            68.88, 84.12, 93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.4]


def test_repr_html_has_the_table_and_the_probability_paper():
    f = velmora.fit(BEARINGS, dist="weibull", name="BEARINGS")
    shown = f._repr_html_()
    tree = parse("<!DOCTYPE html><title>t</title>" + shown)
    assert tree.find(".//table") is not None
    svg = tree.find(f".//{SVG}svg")
    assert svg is not None and "Weibull probability plot" in svg.find(f"{SVG}title").text
    # Two fits in one notebook do not share ids.
    assert re.findall(r'id="([^"]+)-title"', shown) != re.findall(r'id="([^"]+)-title"',
                                                                  velmora.fit(BEARINGS)._repr_html_())


@pytest.mark.parametrize("kind", ["probability", "reliability", "hazard"])
def test_plot_draws_the_fit_on_matplotlib_axes(kind):
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    f = velmora.fit(BEARINGS, dist="weibull", life=[10])
    ax = f.plot(kind)
    assert ax.get_title() == f"Weibull {kind} plot"
    lines = ax.get_lines()
    fit_line = lines[0]
    x, y = fit_line.get_xdata(), fit_line.get_ydata()
    if kind == "probability":
        assert ax.get_xscale() == "log"
        # The B10 mark sits at the record's B10 on the 10 % ordinate.
        b10 = f.to_dict()["mle"]["life"][0]["estimate"]
        marks = [l for l in lines if l.get_marker() == "D"]
        assert marks and marks[0].get_xdata()[0] == pytest.approx(b10)
        assert [t.get_text() for t in ax.get_yticklabels()][:3] == ["0.1", "1", "5"]
    elif kind == "reliability":
        assert y[0] > 0.99 and y[-1] < 0.05
        assert all(a >= b for a, b in zip(y, y[1:]))
    else:
        # Shape above 1: the hazard rises.
        assert all(a <= b for a, b in zip(y, y[1:]))
    other = matplotlib.pyplot.subplots()[1]
    assert f.plot(kind, ax=other) is other
    with pytest.raises(ValueError):
        f.plot("cdf")
