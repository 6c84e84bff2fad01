"""The generators of the example desktop's programs (see tools/make_desktop.py)."""
