"""Runs Orca with its debug log written line by line, so that what it says
can be read while it runs (Orca buffers the file it is given):
    /usr/bin/python3 orca_flushed_log.py --debug-file=FILE [orca options]"""
import builtins
import sys

log = next(a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--debug-file="))
_open = builtins.open


def open_flushed(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode and not args:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = open_flushed
sys.argv = ["/usr/bin/orca"] + sys.argv[1:]
with _open("/usr/bin/orca") as script:
    code = compile(script.read(), "/usr/bin/orca", "exec")
exec(code)
