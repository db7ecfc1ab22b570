# Draws the three 16 x 16 tip icons as 24-bit BMPs; the bottom-left pixel's colour is the key
# colour that is not drawn.
import struct, math
KEY = (255, 0, 255)
def bmp(path, pixels):
    rows = b''
    for y in range(15, -1, -1):  # bottom-up
        row = b''.join(bytes((b, g, r)) for (r, g, b) in pixels[y])
        rows += row  # 48 bytes: already a multiple of 4
    header = b'BM' + struct.pack('<IHHI', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    open(path, 'wb').write(header + info + rows)
def canvas():
    return [[KEY] * 16 for _ in range(16)]
def circle(p, colour):
    for y in range(16):
        for x in range(16):
            if math.hypot(x - 7.5, y - 7.5) <= 7.2:
                p[y][x] = colour
info = canvas(); circle(info, (40, 100, 200))
for y in (3, 4): 
    for x in (7, 8): info[y][x] = (255, 255, 255)
for y in range(6, 13):
    for x in (7, 8): info[y][x] = (255, 255, 255)
for x in (6, 7, 8, 9): info[12][x] = (255, 255, 255)
bmp('resources/balloon/INFO.bmp', info)
err = canvas(); circle(err, (200, 30, 30))
for i in range(4, 12):
    for d in (0, 1):
        if i + d < 12: err[i][i + d] = (255, 255, 255); err[i][15 - i - d] = (255, 255, 255)
bmp('resources/balloon/ERROR.bmp', err)
warn = canvas()
for y in range(1, 15):
    half = (y - 1) * 7.5 / 13
    for x in range(16):
        if abs(x - 7.5) <= half + 0.5: warn[y][x] = (240, 200, 20)
for y in range(5, 11):
    for x in (7, 8): warn[y][x] = (0, 0, 0)
for y in (12, 13):
    for x in (7, 8): warn[y][x] = (0, 0, 0)
bmp('resources/balloon/WARNING.bmp', warn)
