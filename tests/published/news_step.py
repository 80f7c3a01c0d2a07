"""What the published checks change in a copy of the sample game between two
runs that keep a history, so that the second tells news and movements."""
import os


def change_between_runs(game):
    """Raises Zorro's rank in WINNERS.ORB and removes ORB50.DAT; the winners
    file keeps its times, so that the run need not wait for it to settle."""
    winners = os.path.join(game, "WINNERS.ORB")
    times = os.stat(winners)
    with open(winners, "rb") as f:
        lines = f.read().split(b"\r\n")
    lines[lines.index(b"Zorro") - 1] = b"9"
    with open(winners, "wb") as f:
        f.write(b"\r\n".join(lines))
    os.utime(winners, ns=(times.st_atime_ns, times.st_mtime_ns))
    os.remove(os.path.join(game, "ORB50.DAT"))
