#!/usr/bin/env python3
"""Makes the example document's placed images: a PNG drawn here, two JPEGs
through cjpeg (Debian's libjpeg-turbo-progs), and the layout GUID of one of
them written into its XMP packet as a JPEG APP1 segment. Run it from this
folder; the images are committed, so nothing needs it at build time."""
import math
import struct
import subprocess
import zlib


def png(path, width, height, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def jpeg(path, width, height, pixel, xmp=None):
    ppm = b"P6 %d %d 255\n" % (width, height) + b"".join(
        bytes(pixel(x, y)) for y in range(height) for x in range(width))
    data = subprocess.run(["cjpeg", "-quality", "85"], input=ppm, capture_output=True,
                          check=True).stdout
    if xmp:
        payload = b"http://ns.adobe.com/xap/1.0/\x00" + xmp.encode("utf-8")
        data = data[:2] + b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload + data[2:]
    with open(path, "wb") as out:
        out.write(data)


def sky(x, y):
    return (90 + y // 3, 140 + y // 4, 230 - x // 8)


def hills(x, y):
    ridge = 120 + 30 * math.sin(x / 40.0)
    return (60, 150 - (y // 4), 70) if y > ridge else sky(x, y)


def logo(x, y):
    inside = (x - 64) ** 2 + (y - 64) ** 2 < 50 ** 2
    return (200, 40, 60) if inside else (250, 250, 245)


GUID_PACKET = """<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:QEX5_Layout_Tag="http://pagelume.example/ns/QEX5_Layout_Tag/">
   <QEX5_Layout_Tag:guid>7d1c0e52-3b8a-4f0e-9c61-2a5e8d4b9f13</QEX5_Layout_Tag:guid>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>"""

if __name__ == "__main__":
    png("brochure-logo.png", 128, 128, logo)
    jpeg("brochure-landscape.jpg", 320, 200, hills, GUID_PACKET)
    jpeg("brochure-sky.jpg", 200, 200, sky)
