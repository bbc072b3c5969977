"""Reads the glyphs of an X11 PCF bitmap font (optionally gzip-compressed)."""
import gzip
import struct

ACCELERATORS, METRICS, BITMAPS, ENCODINGS = 2, 4, 8, 32
COMPRESSED_METRICS = 0x100


class Glyph:
    def __init__(self, left, right, ascent, descent, rows):
        self.left, self.right = left, right        # ink columns [left, right)
        self.ascent, self.descent = ascent, descent
        self.rows = rows                           # lists of 0/1, ascent+descent rows


class Font:
    def __init__(self, ascent, descent, glyph_of_code):
        self.ascent, self.descent = ascent, descent
        self.glyph_of_code = glyph_of_code         # code point -> Glyph

    def glyph(self, code_point):
        return self.glyph_of_code.get(code_point)


def _reader(data, offset, fmt_word):
    order = '>' if fmt_word & 4 else '<'
    def read(kind, at):
        return struct.unpack_from(order + kind, data, offset + at)[0]
    return read


def read_pcf(path):
    opener = gzip.open if path.endswith('.gz') else open
    with opener(path, 'rb') as f:
        data = f.read()
    if data[:4] != b'\x01fcp':
        raise ValueError(path + ': not a PCF font')
    count = struct.unpack_from('<i', data, 4)[0]
    tables = {}
    for i in range(count):
        kind, fmt, size, offset = struct.unpack_from('<iiii', data, 8 + 16 * i)
        tables[kind] = (fmt, offset)

    ascent, descent = _accelerators(data, *tables[ACCELERATORS])
    metrics = _metrics(data, *tables[METRICS])
    bitmaps = _bitmaps(data, *tables[BITMAPS], metrics)
    index_of_code = _encodings(data, *tables[ENCODINGS])
    glyphs = {}
    for code, index in index_of_code.items():
        left, right, _, ascent, descent = metrics[index]
        glyphs[code] = Glyph(left, right, ascent, descent, bitmaps[index])
    return Font(ascent, descent, glyphs)


def _accelerators(data, fmt, offset):
    fmt = struct.unpack_from('<i', data, offset)[0]
    read = _reader(data, offset, fmt)
    return read('i', 12), read('i', 16)  # the font's ascent and descent


def _metrics(data, fmt, offset):
    fmt = struct.unpack_from('<i', data, offset)[0]
    read = _reader(data, offset, fmt)
    result = []
    if fmt & 0xFFFFFF00 == COMPRESSED_METRICS:
        count = read('h', 4)
        for i in range(count):
            raw = data[offset + 6 + 5 * i: offset + 11 + 5 * i]
            result.append(tuple(b - 0x80 for b in raw))
    else:
        count = read('i', 4)
        for i in range(count):
            result.append(tuple(read('h', 8 + 12 * i + 2 * k) for k in range(5)))
    return result  # left bearing, right bearing, width, ascent, descent


def _bitmaps(data, fmt, offset, metrics):
    fmt = struct.unpack_from('<i', data, offset)[0]
    read = _reader(data, offset, fmt)
    count = read('i', 4)
    offsets = [read('i', 8 + 4 * i) for i in range(count)]
    data_at = offset + 8 + 4 * count + 16
    pad = 1 << (fmt & 3)
    msb_bit_first = bool(fmt & 8)
    unit = 1 << ((fmt >> 4) & 3)
    msb_byte_first = bool(fmt & 4)
    result = []
    for i in range(count):
        left, right, _, ascent, descent = metrics[i]
        width = right - left
        row_bytes = (width + 8 * pad - 1) // (8 * pad) * pad
        rows = []
        for r in range(ascent + descent):
            start = data_at + offsets[i] + r * row_bytes
            raw = bytearray(data[start:start + row_bytes])
            if unit > 1 and msb_byte_first != msb_bit_first:
                for u in range(0, row_bytes, unit):
                    raw[u:u + unit] = raw[u:u + unit][::-1]
            bits = []
            for c in range(width):
                byte = raw[c >> 3]
                shift = 7 - (c & 7) if msb_bit_first else (c & 7)
                bits.append((byte >> shift) & 1)
            rows.append(bits)
        result.append(rows)
    return result


def _encodings(data, fmt, offset):
    fmt = struct.unpack_from('<i', data, offset)[0]
    read = _reader(data, offset, fmt)
    min2, max2, min1, max1 = (read('h', 4 + 2 * k) for k in range(4))
    span = max2 - min2 + 1
    result = {}
    position = 14
    for b1 in range(min1, max1 + 1):
        for b2 in range(min2, max2 + 1):
            index = read('H', position)
            position += 2
            if index != 0xFFFF:
                result[(b1 << 8) | b2] = index
    return result
