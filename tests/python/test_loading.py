"""The module loads the terminal, picture and page libraries only when it
draws: a fit needs none of them; a plot page loads the page library, found
beside the module itself."""

import pathlib

import _velmora
import velmora

DRAWING = ("libncurses", "libtinfo", "libchafa", "libglib", "libpng", "libcairo", "libX", "libxcb",
           "libfreetype", "libfontconfig", "libpixman", "libvelmora-")


def loaded_files():
    return {line.split()[-1] for line in pathlib.Path("/proc/self/maps").read_text().splitlines()
            if ".so" in line}


def drawing_libraries():
    return sorted(path for path in loaded_files() if pathlib.Path(path).name.startswith(DRAWING))


def test_a_fit_loads_no_drawing_library_and_a_plot_page_the_page_library_beside_the_module():
    fit = velmora.fit([17.88, 28.92, 33.0, -41.52, 42.12, 45.6, 48.48, 51.84, 51.96, 54.12], dist="weibull")
    assert fit.converged
    assert drawing_libraries() == []
    assert fit.plot_svg().startswith("<?xml")
    pages = [path for path in drawing_libraries() if path.endswith("/libvelmora-pages.so")]
    assert pages == [str(pathlib.Path(_velmora.__file__).resolve().parent / "libvelmora-pages.so")]
    assert not any("libncurses" in path or "libchafa" in path for path in drawing_libraries())
