#!/usr/bin/env python3
"""Makes the served page from the browser build: every file but the page and its service
worker is named by its content (so a new build never pairs with an old file), the page is
told those names, the service worker the list to keep, and each file gets gzip and brotli
copies for the server to send as they are.

    python3 tools/web-package.py BUILD_PAGE_DIR WEB_DIR OUT_DIR
"""
import gzip
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

HASH_LEN = 10


def content_name(path: Path, data: bytes) -> str:
    digest = hashlib.sha256(data).hexdigest()[:HASH_LEN]
    return f"{path.stem}.{digest}{path.suffix}"


def write(out: Path, name: str, data: bytes) -> None:
    (out / name).write_bytes(data)


def manifest(icons: dict) -> bytes:
    return json.dumps({
        "name": "Ragyard",
        "short_name": "Ragyard",
        "description": "A ragdoll sandbox",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#242938",
        "theme_color": "#242938",
        "icons": [
            {"src": icons["icon-192.png"], "sizes": "192x192", "type": "image/png",
             "purpose": "any"},
            {"src": icons["icon-512.png"], "sizes": "512x512", "type": "image/png",
             "purpose": "any"},
            {"src": icons["icon-maskable-512.png"], "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
        ],
    }, indent=1).encode()


def compress(out: Path) -> None:
    for f in sorted(out.iterdir()):
        if f.suffix in (".gz", ".br") or not f.is_file():
            continue
        data = f.read_bytes()
        # mtime 0: the same build gives the same bytes.
        (out / (f.name + ".gz")).write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
        subprocess.run(["brotli", "-q", "11", "-f", "-o", str(out / (f.name + ".br")), str(f)],
                       check=True)


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, web, out = (Path(a) for a in sys.argv[1:])
    html = (build / "index.html").read_text()
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    names = {}
    sizes = {}
    for base in ("index.js", "index.wasm", "index.data"):
        data = (build / base).read_bytes()
        names[base] = content_name(build / base, data)
        sizes[base] = len(data)
        write(out, names[base], data)
    icons = {}
    for icon in sorted((web / "icons").glob("*.png")):
        data = icon.read_bytes()
        icons[icon.name] = content_name(icon, data)
        write(out, icons[icon.name], data)
    man = manifest(icons)
    names["manifest.webmanifest"] = content_name(Path("manifest.webmanifest"), man)
    write(out, names["manifest.webmanifest"], man)

    tag = '<script async type="text/javascript" src="index.js"></script>'
    if tag not in html:
        print("web-package: the runtime's script tag is not in index.html", file=sys.stderr)
        return 1
    files = {k: names[k] for k in ("index.js", "index.wasm", "index.data")}
    html = html.replace(tag, "<script>var ragyardFiles = %s;\nvar ragyardSizes = %s;</script>"
                        % (json.dumps(files), json.dumps(sizes)))
    html = html.replace('href="manifest.webmanifest"', f'href="{names["manifest.webmanifest"]}"')
    html = html.replace('href="apple-touch-icon.png"', f'href="{icons["apple-touch-icon.png"]}"')
    write(out, "index.html", html.encode())

    kept = sorted(set(names.values()) | set(icons.values()))
    version = hashlib.sha256(("\n".join(kept) + html).encode()).hexdigest()[:HASH_LEN]
    sw = (web / "sw.js").read_text()
    sw = sw.replace("@VERSION@", version).replace("@FILES@", json.dumps(kept))
    write(out, "sw.js", sw.encode())

    compress(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
