#!/usr/bin/env bash
# The window shows the application icon: its _NET_WM_ICON holds the pixels of dist/icons/modbench-256.png,
# whatever folder the program was started from.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
start_app
# The property starts with the first icon's width and height.
size=$(xprop -id "$main_window" -len 16 -notype -f _NET_WM_ICON 32c '=$0x$1\n' _NET_WM_ICON) \
    || fail "xprop could not read the window"
[ "$size" = "_NET_WM_ICON=256x256" ] || fail "no 256 x 256 icon on the window: $size"
xprop -id "$main_window" -len 1000000 -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon" \
    || fail "xprop could not read the icon"
python3 - "$work/icon" "$(dirname "$0")/../../dist/icons/modbench-256.png" <<'PY' || fail "the window's icon is not modbench-256.png"
import struct, sys, zlib

# The property: width, height, then one ARGB value (alpha not premultiplied) per pixel.
values = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].split(",")]
width, height, shown = values[0], values[1], values[2:2 + values[0] * values[1]]

# The picture, an 8-bit RGBA PNG without interlacing, as the project's icon scripts write it.
data = open(sys.argv[2], "rb").read()
at, idat = 8, b""
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    if kind == b"IHDR":
        w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        assert (depth, colour, interlace) == (8, 6, 0), "not an 8-bit RGBA PNG"
    elif kind == b"IDAT":
        idat += body
    at += 12 + length
raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
for y in range(h):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b, c = prev[i], prev[i - 4] if i >= 4 else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
expected = [(r[x * 4 + 3] << 24) | (r[x * 4] << 16) | (r[x * 4 + 1] << 8) | r[x * 4 + 2] for r in rows for x in range(w)]
differing = sum(1 for s, e in zip(shown, expected) if s != e)
if (width, height) != (w, h) or len(shown) != len(expected) or differing:
    sys.exit(f"{width} x {height} shown, {w} x {h} in the file, {differing} pixels differ")
PY
screenshot window_icon
close_main
expect_exit 0
echo "passed"
