"""The HTML report's sections of the other analyses as a reader sees them: failure modes
(--model), groups with their Kaplan-Meier tables and comparison (--by), and the reports of
velmora survival, alt, growth and mcf (--analysis=NAME). Each page parses strictly, holds
nothing from elsewhere, shows its command's JSON numbers in every cell that names a field,
gives each chart a title and a text alternative, and headless Chromium draws its charts."""

import json
import os
import re
import subprocess

import pytest

pytest.importorskip("html5lib")

from report_pages import CHROMIUM, DATA_ORANGE, FIT_BLUE, SVG, WIDTH, field, frames, near, parse, run

SOURCE = os.environ.get("VELMORA_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(SOURCE, "tests", "data")


def data(name):
    return os.path.join(DATA, name)


# Each kind of report: its files and options, and the command whose JSON Lines its rows
# name (data-record: the line's place). --by is checked on its own below.
KINDS = {
    "mixture": ([data("mixture_suspended.csv")], ["--model=mixture", "--life=10", "--at=100"],
                ["analyze", "--model=mixture", "--life=10", "--at=100", "--format=json"]),
    "competing": ([data("mixture_censored.csv")], ["--model=competing", "--life=10"],
                  ["analyze", "--model=competing", "--life=10", "--format=json"]),
    "alt": ([data("alt_temperature.csv")], ["--analysis=alt", "--use=30", "--life=10"],
            ["alt", "--use=30", "--life=10", "--format=json"]),
    "growth": ([data("system_growth.DAT")], ["--analysis=growth", "--target-mtbf=50"],
               ["growth", "--target-mtbf=50", "--format=json"]),
    "mcf": ([data("systems.csv")], ["--analysis=mcf"], ["mcf", "--format=json"]),
    "survival": ([data("designs.csv")], ["--analysis=survival"], ["survival", "--format=json"]),
}
# The charts each kind draws for one file.
CHARTS = {"mixture": 1, "competing": 1, "alt": 9, "growth": 1, "mcf": 1, "survival": 1}


def json_lines(command, path):
    done = run(command[0], path, *command[1:])
    return [json.loads(line) for line in done.stdout.splitlines()]


@pytest.fixture(scope="module")
def reports(tmp_path_factory):
    folder = tmp_path_factory.mktemp("reports")
    out = {}
    for kind, (files, options, _) in KINDS.items():
        target = folder / f"{kind}.html"
        done = run("report", *files, *options, f"--output={target}")
        out[kind] = {"path": target, "text": target.read_text(encoding="utf-8"), "status": done}
    return out


def checked_cells(section, expected_of_row):
    """Every numbered cell of a section against its record; how many were checked."""
    checked = 0
    for row in section.iter("tr"):
        record = expected_of_row(row)
        for cell in row.iter("td"):
            if cell.get("data-field") is None:
                continue
            assert record is not None, cell.get("data-field")
            expected = field(record, cell.get("data-field"))
            assert float(cell.get("data-value")) == expected, cell.get("data-field")
            assert cell.text == "%.6g" % expected
            checked += 1
    return checked


@pytest.mark.parametrize("kind", KINDS)
def test_each_report_is_strict_self_contained_and_its_numbers_are_the_json(reports, kind):
    report = reports[kind]
    assert report["status"].returncode == 0, report["status"].stderr
    text = report["text"]
    tree = parse(text)
    assert "<script" not in text.lower()
    assert set(re.findall(r"https?://[^\"' )]+", text)) == {"http://www.w3.org/2000/svg"}
    assert not re.search(r"url\((?!#)|@import|@font-face|<link|src=", text)
    ids = re.findall(r'\sid="([^"]+)"', text)
    assert len(ids) == len(set(ids))
    files, _, command = KINDS[kind]
    lines = json_lines(command, files[0])
    assert lines
    section = tree.find(".//section[@id='s1']")
    checked = checked_cells(section, lambda row: lines[int(row.get("data-record"))]
                            if row.get("data-record") is not None else None)
    # Every record's numbers are shown, not only the first's.
    shown = {int(r.get("data-record")) for r in section.iter("tr") if r.get("data-record") is not None}
    assert shown == set(range(len(lines)))
    assert checked >= 10 * len(lines)
    svgs = tree.findall(f".//{SVG}svg")
    assert len(svgs) == CHARTS[kind]
    for svg in svgs:
        assert svg.get("role") == "img" and svg.get("aria-label")
        assert svg.find(f"{SVG}title").text
        assert all(tree.find(f".//*[@id='{i}']") is not None for i in svg.get("aria-labelledby").split())


def test_groups_have_a_section_each_then_their_tables_and_comparison(tmp_path):
    path = data("designs.csv")
    target = tmp_path / "by.html"
    done = run("report", path, "--by=group", "--life=10", f"--output={target}")
    assert done.returncode == 0, done.stderr
    tree = parse(target.read_text(encoding="utf-8"))
    fits = {(r["group"], r["distribution"]): r for r in
            map(json.loads, run("analyze", path, "--by=group", "--life=10", "--format=json").stdout.splitlines())}
    checked = 0
    for number, group in ((1, "old"), (2, "new")):
        section = tree.find(f".//section[@id='s{number}']")
        assert f"group {group}" in section.find("h2").text
        checked += checked_cells(section, lambda row: fits.get((group, row.get("data-distribution"))))
    assert checked > 40
    # Then the Kaplan-Meier table of each group and the comparison, records of
    # velmora survival and velmora compare.
    records = json_lines(["survival", "--by=group", "--format=json"], path)
    records += json_lines(["compare", "--by=group", "--format=json"], path)
    assert len(records) == 3
    section = tree.find(".//section[@id='s3']")
    assert checked_cells(section, lambda row: records[int(row.get("data-record"))] if row.get("data-record") else None) > 100
    words = "".join(section.itertext())
    assert "Comparison of the groups" in words and "log rank" in words
    chart = section.find(f".//{SVG}svg")
    assert "Kaplan-Meier" in chart.find(f"{SVG}title").text
    assert "group old" in chart.get("aria-label") and "group new" in chart.get("aria-label")


@pytest.mark.parametrize("case", ["unreadable", "bad data", "bad analysis"])
def test_an_input_not_analysed_says_which_and_why(tmp_path, case):
    target = tmp_path / "r.html"
    if case == "bad analysis":
        done = run("report", data("systems.csv"), "--analysis=weibull", f"--output={target}")
        assert done.returncode == 2 and "--analysis wants" in done.stderr and not target.exists()
        return
    if case == "unreadable":
        missing = str(tmp_path / "MISSING.csv")
        done = run("report", missing, data("alt_temperature.csv"), "--analysis=alt", f"--output={target}")
        why, number = missing, 1
    else:
        # Growth needs three failures.
        two = tmp_path / "two.DAT"
        two.write_text("10\n20\n")
        done = run("report", str(two), "--analysis=growth", f"--output={target}")
        why, number = "failures", 1
    assert done.returncode == 1
    tree = parse(target.read_text(encoding="utf-8"))
    words = "".join(tree.find(f".//section[@id='s{number}']").itertext())
    assert why in words and why in done.stderr
    if case == "unreadable":
        # The other file is reported all the same.
        assert tree.find(f".//section[@id='s2']//{SVG}svg") is not None


@pytest.mark.skipif(CHROMIUM is None, reason="chromium is not installed")
@pytest.mark.parametrize("kind", ["mixture", "alt", "growth", "mcf", "survival"])
def test_chromium_draws_each_chart(reports, kind, tmp_path):
    Image = pytest.importorskip("PIL.Image")
    png = tmp_path / f"{kind}.png"
    subprocess.run([CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--force-device-scale-factor=1", f"--window-size={WIDTH},16000", f"--screenshot={png}",
                    reports[kind]["path"].as_uri()], capture_output=True, timeout=180, check=True)
    image = Image.open(png).convert("RGB")
    pixels = image.load()
    found = frames(image)
    assert len(found) == CHARTS[kind], found
    for top, bottom, left, right in found:
        assert bottom - top > 250 and right - left > 450
        region = [pixels[x, y] for y in range(top + 2, bottom - 1, 2) for x in range(left + 2, right - 1, 2)]
        # The fitted curve or the estimate's steps, and the data's points (the
        # mixture's, the units', the growth test's failures) or a second line.
        assert sum(near(p, FIT_BLUE) for p in region) > 100
        if kind in ("mixture", "alt", "growth"):
            assert sum(near(p, DATA_ORANGE) for p in region) > 30
