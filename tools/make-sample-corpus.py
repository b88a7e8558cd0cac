#!/usr/bin/env python3
"""Make the sample corpus tree and the variant-character table.

The corpus comes from the npm package chinese-poetry, pinned at one version
and checked against its published sha512 integrity value. It is fetched once
with `npm pack` into a cache folder outside the source tree and read straight
from the tarball; nothing else is fetched.

    tools/make-sample-corpus.py [--size small|full] [--cache DIR] [--force]
                                OUT_CORPUS_DIR VARIANTS_FILE
    tools/make-sample-corpus.py --check OUT_CORPUS_DIR [VARIANTS_FILE]

Tree: OUT/<category>/<book>/<volume>/<page>.htm, every name but the pages
with a sort prefix ("03_唐詩/012_李白/003_卷三/0001.htm"). Each volume holds at
most 100 pages numbered from 1. Every page is a complete HTML page with a
lower-case <title> and two cells written <TD ...>...</TD>; the text sits in the
first cell on even pages and in the second on odd ones, the other cell holds a
margin label. Biographies, notes, prefaces and the bracketed interlinear notes
of the texts are annotations in <font size=-1 color="#993366">...</font>.

Variant table: one group per line, hexadecimal code points joined by commas,
made from OpenCC's character tables (opencc_dict dumps them to text): every
single-character key is linked with each of its single-character values, and
the connected sets of two or more characters are the groups.

Standard library only.
"""

import argparse
import base64
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time

PACKAGE = "chinese-poetry"
VERSION = "2.0.1"
TARBALL = f"{PACKAGE}-{VERSION}.tgz"
# `npm view chinese-poetry@2.0.1 dist.integrity`
INTEGRITY = ("sha512-KtYARvV7CWNtax0na9+Jn6PlhGgSoid7PWyDzXI4KsCEm2odZcqEQyval5k"
             "oaLygZnM/EQ3lfJ//25K8p3uHNg==")

PAGES_PER_VOLUME = 100
MAX_FOLDERS = 6000          # categories + books + volumes; the contents file holds 9 999
MAX_PAGE_NUMBER = 65535
MAX_VARIANT_GROUPS = 11935
OPENCC_TABLES = ["STCharacters", "TSCharacters", "JPVariants", "TWVariants", "HKVariants"]

ANNOTATION_OPEN = '<font size=-1 color="#993366">'
ANNOTATION_CLOSE = "</font>"

# An author with at least this many poems gets a book of their own; the others
# are gathered, in order of first appearance, into books of about GROUP_PAGES.
AUTHOR_BOOK_MIN = 300
GROUP_PAGES = 1000


def log(msg):
    print(msg, file=sys.stderr, flush=True)


def die(msg):
    print(f"make-sample-corpus: {msg}", file=sys.stderr, flush=True)
    sys.exit(1)


# ---------------------------------------------------------------------------
# Fetching the package

def integrity_of(path):
    h = hashlib.sha512()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return "sha512-" + base64.b64encode(h.digest()).decode("ascii")


def fetch_package(cache_dir):
    """Return the path of the verified tarball, running `npm pack` when it is not cached."""
    os.makedirs(cache_dir, exist_ok=True)
    path = os.path.join(cache_dir, TARBALL)
    if not os.path.exists(path):
        if shutil.which("npm") is None:
            die("npm is needed to fetch the package once (apt-get install -y npm)")
        log(f"fetching {PACKAGE}@{VERSION} into {cache_dir} ...")
        # Pack into a scratch folder and move into place only once verified, so
        # that an interrupted fetch never leaves a tarball that looks cached.
        with tempfile.TemporaryDirectory(dir=cache_dir) as tmp:
            r = subprocess.run(["npm", "pack", f"{PACKAGE}@{VERSION}", "--ignore-scripts"],
                               cwd=tmp, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            fetched = os.path.join(tmp, TARBALL)
            if r.returncode != 0 or not os.path.exists(fetched):
                die(f"npm pack {PACKAGE}@{VERSION} failed:\n{r.stderr.strip()}")
            got = integrity_of(fetched)
            if got != INTEGRITY:
                die(f"{PACKAGE}@{VERSION} as fetched does not match the pinned integrity\n"
                    f"  expected {INTEGRITY}\n  got      {got}\nrefusing to use it")
            os.replace(fetched, path)
        return path
    got = integrity_of(path)
    if got != INTEGRITY:
        die(f"cached {path} does not match the pinned integrity\n"
            f"  expected {INTEGRITY}\n  got      {got}\n"
            f"delete the file to fetch it again")
    return path


def read_package(path, wanted):
    """Read the members whose names (below package/dist/) `wanted` accepts: {name: parsed JSON}."""
    out = {}
    with tarfile.open(path, "r:gz") as tar:
        for m in tar:
            if not m.isfile() or not m.name.startswith("package/dist/"):
                continue
            name = m.name[len("package/dist/"):]
            if not wanted(name):
                continue
            out[name] = json.loads(tar.extractfile(m).read().decode("utf-8"))
    return out


# ---------------------------------------------------------------------------
# Text and pages

_CONTROL = re.compile(r"[\x00-\x08\x0b-\x1f\x7f]")
# Bracketed interlinear notes inside a line: "邏人（一作「叉」）橫鳥道" or "(明年 一作：年年)".
_INLINE_NOTE = re.compile(r"（[^（）()]*）|\([^（）()]*\)")


def clean(s):
    if s is None:
        return ""
    if not isinstance(s, str):
        s = str(s)
    return _CONTROL.sub("", s.replace("\r\n", "\n").replace("\t", " ")).strip()


def esc(s):
    """Escape &, < and > (quotes may stay: the text is element content, never an attribute)."""
    return html.escape(s, quote=False)


def esc_lines(s):
    """Escape a multi-line string and join its non-empty lines with <br>."""
    return "<br>".join(esc(part.strip()) for part in clean(s).split("\n") if part.strip())


def annotation(inner_html):
    return f"{ANNOTATION_OPEN}{inner_html}{ANNOTATION_CLOSE}" if inner_html else ""


def main_text(lines):
    """Lines of main text joined by <br>; their bracketed notes become annotations.

    A note may run over a line break ("（按：……<br>……）"): the lines are joined
    first so that such a note is one annotation, with the break inside it.
    """
    s = "\n".join(esc(clean(l).replace("\n", " ")) for l in lines)
    s = _INLINE_NOTE.sub(lambda m: annotation(m.group(0)), s)
    return s.replace("\n", "<br>")


class Page:
    __slots__ = ("title", "author", "stanzas", "notes", "preface", "bio_key")

    def __init__(self, title, author="", stanzas=(), notes=(), preface="", bio_key=None):
        self.title = clean(title)
        self.author = clean(author)
        # list of stanzas (or paragraphs), each a list of lines
        self.stanzas = [[clean(l) for l in st if clean(l)] for st in stanzas]
        self.stanzas = [st for st in self.stanzas if st]
        self.notes = [clean(n) for n in notes if clean(n)]
        self.preface = clean(preface)
        # key into the category's biography table; shown on the author's first page in a volume
        self.bio_key = bio_key


def lines_of(paragraphs):
    """A poem whose list items are its lines: one stanza."""
    return [[p for p in (paragraphs or []) if isinstance(p, str)]]


def paragraphs_of(paragraphs):
    """Prose whose list items are paragraphs: one stanza per paragraph."""
    return [[p] for p in (paragraphs or []) if isinstance(p, str)]


_SENTENCE_END = re.compile(r"(?<=[。！？；])")


def sentences_of(stanzas):
    """Stanzas given as one string each, cut into lines after every full stop."""
    return [[s for s in _SENTENCE_END.split(st) if s.strip()] for st in (stanzas or []) if isinstance(st, str)]


def searched_cell(page, bio):
    parts = [f"<b>{esc(page.title or '無題')}</b>"]
    head = esc(page.author) + annotation(esc_lines(bio)) if bio else esc(page.author)
    if head:
        parts.append("<br>" + head)
    if page.preface:
        parts.append("<p>" + annotation(esc_lines(page.preface)))
    for st in page.stanzas:
        parts.append("<p>" + main_text(st))
    if page.notes:
        parts.append("<p>" + annotation("<br>".join(esc_lines(n) for n in page.notes)))
    return "".join(parts)


def page_html(title, number, searched, margin):
    text_cell = f"<TD width=450 vAlign=top>{searched}</TD>"
    margin_cell = f"<TD width=80 vAlign=top>{margin}</TD>"
    cells = text_cell + "\n" + margin_cell if number % 2 == 0 else margin_cell + "\n" + text_cell
    return ("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
            f"<title>{title}</title></head>\n<body>\n"
            "<table border=1 cellPadding=4 cellSpacing=1 width=635><tr>\n"
            f"{cells}\n</tr></table>\n</body></html>\n")


# ---------------------------------------------------------------------------
# Tree model

_DIGITS = "零一二三四五六七八九"


def zh_number(n):
    """Chinese numeral for 1..9999: 3 → 三, 12 → 十二, 105 → 一百零五."""
    if n < 10:
        return _DIGITS[n]
    if n < 20:
        return "十" + (_DIGITS[n % 10] if n % 10 else "")
    out, zero = "", False
    for value, unit in ((1000, "千"), (100, "百"), (10, "十"), (1, "")):
        d = n // value % 10
        if d:
            if zero and out:
                out += "零"
            out += _DIGITS[d] + unit
            zero = False
        else:
            zero = True
    return out


def safe_name(s, limit=40):
    s = re.sub(r"[/\\\x00-\x1f]", "·", clean(s)) or "無名"
    return s[:limit]


class Book:
    def __init__(self, name, volumes, bios=None):
        self.name = name            # display name, no prefix
        self.volumes = volumes      # [(display name, [Page])], each at most PAGES_PER_VOLUME pages
        self.bios = bios or {}


def chunked(pages, size=PAGES_PER_VOLUME):
    return [pages[i:i + size] for i in range(0, len(pages), size)]


def simple_book(name, pages, bios=None, volume_label="卷"):
    """A book cut into volumes 卷一, 卷二, ... of at most 100 pages."""
    return Book(name, [(f"{volume_label}{zh_number(i + 1)}", chunk) for i, chunk in enumerate(chunked(pages))], bios)


def sectioned_book(name, sections, bios=None):
    """A book whose volumes follow named sections; a long section becomes 名一, 名二, ..."""
    volumes = []
    for label, pages in sections:
        parts = chunked(pages)
        if len(parts) == 1:
            volumes.append((label, parts[0]))
        else:
            volumes += [(f"{label}{zh_number(i + 1)}", p) for i, p in enumerate(parts)]
    return Book(name, [v for v in volumes if v[1]], bios)


def author_books(pages, bios, group_label="諸家"):
    """Books by author: authors with many pages get their own; the rest are gathered.

    Books keep the order in which their first author first appears, so that a
    chronologically ordered source stays so.
    """
    order, by_author = [], {}
    for p in pages:
        if p.author not in by_author:
            by_author[p.author] = []
            order.append(p.author)
        by_author[p.author].append(p)
    books, group, group_first = [], [], None
    groups = []

    def flush():
        nonlocal group, group_first
        if group:
            groups.append((group_first, group))
        group, group_first = [], None

    for rank, author in enumerate(order):
        poems = by_author[author]
        if len(poems) >= AUTHOR_BOOK_MIN:
            books.append((rank, safe_name(author), poems))
        else:
            if group and len(group) + len(poems) > GROUP_PAGES:
                flush()
            if not group:
                group_first = rank
            group += poems
    flush()
    for i, (rank, poems) in enumerate(groups):
        books.append((rank, f"{group_label}{zh_number(i + 1)}", poems))
    books.sort(key=lambda b: b[0])
    return [simple_book(name, poems, bios) for _, name, poems in books]


# ---------------------------------------------------------------------------
# The package's collections

def numbered(names, prefix, suffix=".json"):
    """Package files prefix + N + suffix in numeric order of N."""
    found = []
    for n in names:
        if n.startswith(prefix) and n.endswith(suffix):
            mid = n[len(prefix):-len(suffix)]
            if mid.isdigit():
                found.append((int(mid), n))
    return [n for _, n in sorted(found)]


def bio_table(records, name_key, desc_key):
    table = {}
    for r in records:
        name, desc = clean(r.get(name_key)), clean(r.get(desc_key))
        if name and desc and name not in table:   # a few names repeat: keep the first
            table[name] = desc
    return table


def poems_from(records, title_key="title", preface_key=None):
    out = []
    for r in records:
        author = r.get("author") or ""
        notes = r.get("notes") or []
        if isinstance(notes, str):
            notes = [notes]
        out.append(Page(r.get(title_key) or r.get("rhythmic") or "", author, lines_of(r.get("paragraphs")),
                        notes, r.get(preface_key) if preface_key else "", bio_key=clean(author)))
    return out


def classics(pkg):
    """詩經 and 楚辭."""
    books = []
    sections, current = [], None
    for r in pkg["shijing/shijing.json"]:
        chapter = {"国风": "國風", "小雅": "小雅", "大雅": "大雅", "周颂": "周頌", "鲁颂": "魯頌",
                   "商颂": "商頌"}.get(r.get("chapter"), clean(r.get("chapter")))
        if current != chapter:
            sections.append((chapter, []))
            current = chapter
        sections[-1][1].append(Page(r.get("title"), f"{chapter}·{clean(r.get('section'))}",
                                    sentences_of(r.get("content"))))
    # the three hymn sections are short: one volume 頌
    merged = [s for s in sections if not s[0].endswith("頌")]
    hymns = [p for s in sections if s[0].endswith("頌") for p in s[1]]
    if hymns:
        merged.append(("頌", hymns))
    books.append(sectioned_book("詩經", merged))
    chu = [Page(r.get("title"), clean(r.get("author")) or "", lines_of(r.get("content")),
                preface=("" if r.get("section") == r.get("title") else r.get("section")))
           for r in pkg["chuci/chuci.json"]]
    books.append(simple_book("楚辭", chu))
    return "詩經楚辭", books


def four_books(pkg):
    daxue = pkg["sishuwujing/daxue.json"]
    zhongyong = pkg["sishuwujing/zhongyong.json"]
    books = [
        simple_book("大學", [Page(daxue.get("chapter") or "大學", "", paragraphs_of(daxue.get("paragraphs")))]),
        simple_book("中庸", [Page(zhongyong.get("chapter") or "中庸", "", paragraphs_of(zhongyong.get("paragraphs")))]),
        simple_book("論語", [Page(r.get("chapter"), "論語", paragraphs_of(r.get("paragraphs")))
                            for r in pkg["lunyu/lunyu.json"]]),
        simple_book("孟子", [Page(r.get("chapter"), "孟子", paragraphs_of(r.get("paragraphs")))
                            for r in pkg["sishuwujing/mengzi.json"]]),
    ]
    return "四書", books


def tang(pkg, full):
    names = sorted(pkg)
    bios = bio_table(pkg.get("quantangshi/authors.tang.json", []), "name", "desc")
    books = [simple_book("唐詩三百首", poems_from(pkg["quantangshi/唐诗三百首.json"]), bios)]
    if not full:
        return "唐詩", books
    books.append(simple_book("水墨唐詩", poems_from(pkg["shuimotangshi/shuimotangshi.json"],
                                                   preface_key="prologue")))
    books.append(simple_book("唐詩補錄", poems_from(pkg["quantangshi/唐诗补录.json"])))
    poems = []
    for n in numbered(names, "quantangshi/poet.tang."):
        poems += poems_from(pkg[n])
    books += [Book("全唐詩·" + b.name, b.volumes, b.bios) for b in author_books(poems, bios)]
    # The imperial edition keeps its own 900 卷: consecutive short 卷 share a volume.
    yuding_bios, volumes, current = {}, [], None
    for n in numbered(names, "yudingquantangshi/json/", ".json"):
        for r in pkg[n]:
            author = clean(r.get("author"))
            if author and author not in yuding_bios and clean(r.get("biography")):
                yuding_bios[author] = clean(r.get("biography"))
            label = clean(r.get("volume")) or "卷"
            if current != label:
                volumes.append((label, []))
                current = label
            volumes[-1][1].append(Page(r.get("title"), author, lines_of(r.get("paragraphs")),
                                       r.get("notes") or [], bio_key=author))
    packed = []
    for label, pages in volumes:
        for i, part in enumerate(chunked(pages)):
            name = label if len(pages) <= PAGES_PER_VOLUME else f"{label}之{zh_number(i + 1)}"
            if packed and len(packed[-1][2]) + len(part) <= PAGES_PER_VOLUME:
                first, _, merged = packed[-1]
                packed[-1] = (first, name, merged + part)
            else:
                packed.append((name, name, list(part)))
    vols = [(first if first == last else f"{first}至{last}", pages) for first, last, pages in packed]
    for i in range(0, len(vols), 100):
        books.append(Book(f"御定全唐詩{zh_number(i // 100 + 1)}", vols[i:i + 100], yuding_bios))
    return "唐詩", books


def song_poetry(pkg):
    bios = bio_table(pkg["quantangshi/authors.song.json"], "name", "desc")
    poems = []
    for n in numbered(sorted(pkg), "quantangshi/poet.song."):
        poems += poems_from(pkg[n])
    return "宋詩", author_books(poems, bios)


def song_lyrics(pkg):
    bios = bio_table(pkg["songci/author.song.json"], "name", "description")
    books = [simple_book("宋詞三百首", poems_from(pkg["songci/宋词三百首.json"], preface_key="prologue"), bios)]
    poems = []
    names = numbered(sorted(pkg), "songci/ci.song.")
    if "songci/ci.song.2019y.json" in pkg:
        names.append("songci/ci.song.2019y.json")   # a later supplement of three lyrics
    for n in names:
        poems += poems_from(pkg[n], preface_key="prologue")
    books += author_books(poems, bios)
    return "宋詞", books


def yuan_songs(pkg):
    return "元曲", author_books(poems_from(pkg["yuanqu/yuanqu.json"]), {})


def five_dynasties(pkg):
    names = sorted(pkg)
    sections = []
    juan = [n for n in names if n.startswith("wudaishici/huajianji/")]

    def juan_order(n):
        mid = n.split("/")[-1].split("-")[1]
        return int(mid) if mid.isdigit() else 10     # "x" is the tenth 卷
    for n in sorted(juan, key=juan_order):
        k = juan_order(n)
        label = "序" if k == 0 else f"卷{zh_number(k)}"
        sections.append((label, [Page(r.get("title") or r.get("rhythmic"), r.get("author"),
                                      lines_of(r.get("paragraphs")), r.get("notes") or [])
                                 for r in pkg[n]]))
    books = [sectioned_book("花間集", sections)]
    intro = pkg["wudaishici/nantang/intro.json"]
    bios = bio_table(pkg["wudaishici/nantang/authors.json"], "name", "desc")
    poems = poems_from(pkg["wudaishici/nantang/poetrys.json"])
    if poems:
        poems[0].preface = "\n".join(clean(d) for d in intro.get("desc") or [])
    books.append(simple_book("南唐二主詞", poems, bios))
    return "五代詞", books


def primers(pkg):
    """The children's primers (蒙學); each file has its own shape."""
    m = {n.split("/")[-1][:-5]: pkg[n] for n in pkg if n.startswith("mengxue/")}
    books = []

    def whole(d, label, extra_notes=()):
        return Page(d.get("title") or label, d.get("author"), lines_of(d.get("paragraphs")),
                    extra_notes, preface=d.get("abstract") if isinstance(d.get("abstract"), str) else "")

    d = m["sanzijing-traditional"]
    n = m["sanzijing-new"]
    books.append(sectioned_book("三字經", [("傳統版", [whole(d, "三字經")]), ("新版", [whole(n, "三字經")])]))
    d = m["baijiaxing"]
    origin = "　".join(f"{clean(o.get('surname'))}：{clean(o.get('place'))}" for o in d.get("origin") or [])
    books.append(simple_book("百家姓", [whole(d, "百家姓", [origin] if origin else [])]))
    books.append(simple_book("千字文", [whole(m["qianziwen"], "千字文")]))
    d = m["dizigui"]
    books.append(simple_book("弟子規", [Page(c.get("chapter"), d.get("author"), lines_of(c.get("paragraphs")))
                                       for c in d.get("content") or []]))
    for key, name in (("qianjiashi", "千家詩"), ("tangshisanbaishou", "唐詩三百首")):
        d = m[key]
        sections = [(clean(t.get("type")), [Page(c.get("chapter") if not c.get("subchapter") else c.get("subchapter"),
                                                 c.get("author"), lines_of(c.get("paragraphs")))
                                            for c in t.get("content") or []])
                    for t in d.get("content") or []]
        books.append(sectioned_book(name, sections))
    d = m["guwenguanzhi"]
    sections = [(clean(v.get("title")).split("・")[0], [
        Page(c.get("chapter"), c.get("author"), paragraphs_of(c.get("paragraphs")), preface=c.get("source"))
        for c in v.get("content") or []]) for v in d.get("content") or []]
    if sections and sections[0][1]:
        sections[0][1][0].notes.insert(0, "\n".join(clean(a) for a in d.get("abstract") or []))
    books.append(sectioned_book("古文觀止", sections))
    for key, name in (("shenglvqimeng", "聲律啓蒙"), ("youxueqionglin", "幼學瓊林")):
        d = m[key]
        sections = [(clean(v.get("title")), [Page(c.get("chapter"), d.get("author"), paragraphs_of(c.get("paragraphs")))
                                             for c in v.get("content") or []]) for v in d.get("content") or []]
        if sections and sections[0][1] and isinstance(d.get("abstract"), str):
            sections[0][1][0].preface = d["abstract"]
        books.append(sectioned_book(name, sections))
    d = m["wenzimengqiu"]
    pages = [Page("序", d.get("title"), paragraphs_of(d.get("preface")), preface=d.get("abstract"))]
    pages += [Page(v.get("title"), d.get("title"), paragraphs_of(v.get("paragraphs"))) for v in d.get("content") or []]
    # The author field of this one is a short biography: shown with the preface.
    pages[0].notes.append(clean(d.get("author")))
    books.append(simple_book("文字蒙求", pages))
    d = m["zengguangxianwen"]
    books.append(simple_book("增廣賢文", [Page(c.get("chapter"), d.get("author"), lines_of(c.get("paragraphs")),
                                              preface=(d.get("abstract") if i == 0 else ""))
                                         for i, c in enumerate(d.get("content") or [])]))
    books.append(simple_book("朱子家訓", [whole(m["zhuzijiaxun"], "朱子家訓")]))
    return "蒙學", books


def others(pkg):
    books = [simple_book("曹操詩集", [Page(r.get("title"), "曹操", lines_of(r.get("paragraphs")))
                                     for r in pkg["caocaoshiji/caocao.json"]])]
    nalan = [n for n in pkg if n.startswith("nalanxingde/")]
    for n in sorted(nalan):
        books.append(simple_book("納蘭性德詩集", [Page(r.get("title"), r.get("author"), lines_of(r.get("para")))
                                              for r in pkg[n]]))
    books.append(simple_book("幽夢影", [Page(f"幽夢影 第{zh_number(i + 1)}則", "張潮", [[r.get("content")]],
                                           r.get("comment") or [])
                                      for i, r in enumerate(pkg["youmengying/youmengying.json"])]))
    return "雜著", books


def wanted_member(full):
    """Package files that hold texts. Left out: error/ (copies of poems flagged
    for missing characters), strains/ and rank/ (metrics, no text) and the
    character-structure table."""
    def wanted(name):
        if name.endswith("表面结构字.json") or not name.endswith(".json"):
            return False
        top = name.split("/")[0]
        if top in ("strains", "rank") or "/error/" in name:
            return False
        if full:
            return True
        return (top in ("shijing", "chuci", "lunyu", "sishuwujing")
                or name in ("quantangshi/唐诗三百首.json", "quantangshi/authors.tang.json"))
    return wanted


def make_categories(pkg, full):
    cats = [classics(pkg), four_books(pkg), tang(pkg, full)]
    if full:
        cats += [song_poetry(pkg), song_lyrics(pkg), yuan_songs(pkg), five_dynasties(pkg), primers(pkg), others(pkg)]
    return cats


# ---------------------------------------------------------------------------
# Writing

def prefix_width(n):
    return max(2, len(str(n)))


def write_tree(out, categories):
    stats = {"categories": 0, "books": 0, "volumes": 0, "pages": 0, "bytes": 0}
    folders = sum(1 + len(books) + sum(len(b.volumes) for b in books) for _, books in categories)
    if folders >= MAX_FOLDERS:
        die(f"the tree would have {folders} folders; the limit is {MAX_FOLDERS - 1}")
    cw = prefix_width(len(categories))
    last_report = time.monotonic()
    for ci, (cname, books) in enumerate(categories, 1):
        cdir = os.path.join(out, f"{ci:0{cw}d}_{cname}")
        os.mkdir(cdir)
        stats["categories"] += 1
        bw = prefix_width(len(books))
        for bi, book in enumerate(books, 1):
            bdir = os.path.join(cdir, f"{bi:0{bw}d}_{safe_name(book.name)}")
            os.mkdir(bdir)
            stats["books"] += 1
            vw = prefix_width(len(book.volumes))
            for vi, (vname, pages) in enumerate(book.volumes, 1):
                assert 0 < len(pages) <= PAGES_PER_VOLUME
                vdir = os.path.join(bdir, f"{vi:0{vw}d}_{safe_name(vname)}")
                os.mkdir(vdir)
                stats["volumes"] += 1
                shown = set()
                for number, page in enumerate(pages, 1):
                    assert number <= MAX_PAGE_NUMBER
                    bio = None
                    if page.bio_key and page.bio_key not in shown:
                        shown.add(page.bio_key)
                        bio = book.bios.get(page.bio_key)
                    title = esc(f"{page.title or '無題'}　{book.name}")
                    margin = f"{esc(book.name)}<br>{esc(vname)}<br>{number}"
                    data = page_html(title, number, searched_cell(page, bio), margin).encode("utf-8")
                    with open(os.path.join(vdir, f"{number:04d}.htm"), "wb") as f:
                        f.write(data)
                    stats["pages"] += 1
                    stats["bytes"] += len(data)
                if time.monotonic() - last_report > 5:
                    last_report = time.monotonic()
                    log(f"  {stats['pages']} pages written ({cname} / {book.name})")
    return stats


def prepare_out(out, force):
    if os.path.exists(out) and not os.path.isdir(out):
        die(f"{out} exists and is not a folder")
    if os.path.isdir(out) and os.listdir(out):
        if not force:
            die(f"{out} is not empty (use --force to empty it)")
        real = os.path.realpath(out)
        if real in ("/", os.path.realpath(os.path.expanduser("~"))) or os.path.exists(os.path.join(real, ".git")):
            die(f"refusing to empty {out}")
        for entry in os.listdir(out):
            p = os.path.join(out, entry)
            if os.path.isdir(p) and not os.path.islink(p):
                shutil.rmtree(p)
            else:
                os.remove(p)
    os.makedirs(out, exist_ok=True)


# ---------------------------------------------------------------------------
# Variant table

def find_opencc_table(name):
    for root, _, files in os.walk("/usr/share/opencc"):
        if name + ".ocd2" in files:
            return os.path.join(root, name + ".ocd2")
    return None


def groups_from_tables(lines):
    """Variant groups from dumped table lines "KEY<tab>VALUE VALUE ...".

    Every single-character key is linked with each single-character value;
    phrases on either side are skipped. Returns the connected sets of two or
    more characters as sorted code-point lists, sorted by their first member.
    """
    parent = {}

    def find(c):
        root = c
        while parent[root] != root:
            root = parent[root]
        while parent[c] != root:
            parent[c], c = root, parent[c]
        return root

    for line in lines:
        key, _, values = line.rstrip("\r\n").partition("\t")
        if len(key) != 1:
            continue
        parent.setdefault(key, key)
        for v in values.split(" "):
            if len(v) == 1:
                parent.setdefault(v, v)
                ra, rb = find(key), find(v)
                if ra != rb:
                    parent[max(ra, rb)] = min(ra, rb)
    members = {}
    for c in parent:
        members.setdefault(find(c), []).append(ord(c))
    return sorted(sorted(g) for g in members.values() if len(g) >= 2)


def variant_groups():
    """Groups from the OpenCC character tables, dumped to text with opencc_dict."""
    if shutil.which("opencc_dict") is None:
        die("opencc_dict not found (apt-get install -y opencc)")
    lines = []
    with tempfile.TemporaryDirectory() as tmp:
        for name in OPENCC_TABLES:
            src = find_opencc_table(name)
            if src is None:
                die(f"OpenCC table {name}.ocd2 not found under /usr/share/opencc (apt-get install -y opencc)")
            dump = os.path.join(tmp, name + ".txt")
            r = subprocess.run(["opencc_dict", "-i", src, "-o", dump, "-f", "ocd2", "-t", "text"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            if r.returncode != 0:
                die(f"opencc_dict failed on {src}:\n{r.stderr.strip()}")
            with open(dump, encoding="utf-8") as f:
                lines += f.readlines()
    return groups_from_tables(lines)


def write_variants(path, groups):
    if len(groups) > MAX_VARIANT_GROUPS:
        die(f"{len(groups)} variant groups; a data set holds at most {MAX_VARIANT_GROUPS}")
    text = "".join(",".join(f"{cp:04X}" for cp in g) + "\n" for g in groups)
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="ascii", newline="\n", dir=folder, delete=False) as f:
        f.write(text)
    os.replace(f.name, path)
    os.chmod(path, 0o644)


# ---------------------------------------------------------------------------
# Checking a tree against the page format

_TAG = re.compile(r"<[^>]*>?")
_PAGE_FILE = re.compile(r"^[0-9]+\.htm$")


def split_page(text):
    """Title, first cell and second cell, read the way the reader's scanner reads a page:
    a tag runs from "<" to the first ">", the title tags are lower case, the cell tags "<TD"/"</TD>"."""
    sections, state = ["", "", ""], 0
    for m in re.finditer(r"<[^>]*>|<[^>]*$|[^<]+", text):
        tok = m.group(0)
        if tok.startswith("<"):
            if not tok.endswith(">"):
                break
            if tok.startswith("<title") and state == 0:
                state = 1
                continue
            if tok.startswith("<TD"):
                state = {2: 3, 4: 5}.get(state, state)
                continue
            if tok.startswith("</title>"):
                state = 2
                continue
            if tok.startswith("</TD>"):
                state = {3: 4, 5: 6}.get(state, state)
                continue
        if state in (1, 3, 5):
            sections[(state - 1) // 2] += tok
    return sections


def check_page(text, number):
    """Problems of one page (empty list when it keeps every rule)."""
    problems = []
    tags = _TAG.findall(text)
    for what, count in (("<title", 1), ("</title>", 1), ("<TD", 2), ("</TD>", 2)):
        n = sum(1 for t in tags if t.startswith(what))
        if n != count:
            problems.append(f"{n} tags {what!r}, expected {count}")
    if any(t.lower().startswith(("<title", "</title", "<td", "</td")) and not t.startswith(("<title", "</title>", "<TD", "</TD>"))
           for t in tags):
        problems.append("title or cell tag not written as <title> / <TD>")
    title, first, second = split_page(text)
    searched = first if number % 2 == 0 else second
    if not title.strip():
        problems.append("empty title")
    if not (second if number % 2 == 0 else first).strip():
        problems.append("empty margin cell")
    depth = 0
    for t in _TAG.findall(searched):
        if t.startswith(ANNOTATION_OPEN):
            if depth:
                problems.append("annotation inside an annotation")
            depth = 1
        elif t.startswith(ANNOTATION_CLOSE) and depth:
            depth = 0
        elif t.startswith("<font"):
            problems.append(f"font tag other than the annotation tag: {t}")
    if depth:
        problems.append("annotation not closed")
    plain = html.unescape(_TAG.sub("", searched))
    if not any(ord(c) >= 0x3400 for c in plain):
        problems.append("searched cell holds no Chinese text")
    return problems


def check_tree(root, limit=20):
    """Walk a corpus tree; return (problems, stats). Stops collecting after `limit` problems."""
    problems = []
    stats = {"categories": 0, "books": 0, "volumes": 0, "pages": 0, "bytes": 0}

    def subdirs(d):
        return sorted((e for e in os.listdir(d) if os.path.isdir(os.path.join(d, e))), key=os.fsencode)

    for c in subdirs(root):
        stats["categories"] += 1
        for b in subdirs(os.path.join(root, c)):
            stats["books"] += 1
            for v in subdirs(os.path.join(root, c, b)):
                stats["volumes"] += 1
                vdir = os.path.join(root, c, b, v)
                numbers = sorted(int(f[:-4]) for f in os.listdir(vdir) if _PAGE_FILE.match(f))
                where = f"{c}/{b}/{v}"
                if not numbers:
                    problems.append(f"{where}: no pages")
                elif numbers != list(range(numbers[0], numbers[0] + len(numbers))):
                    problems.append(f"{where}: page numbers not consecutive")
                elif numbers[-1] > MAX_PAGE_NUMBER or len(numbers) > PAGES_PER_VOLUME:
                    problems.append(f"{where}: {len(numbers)} pages up to {numbers[-1]}")
                for f in os.listdir(vdir):
                    if not _PAGE_FILE.match(f):
                        continue
                    with open(os.path.join(vdir, f), "rb") as fh:
                        data = fh.read()
                    stats["pages"] += 1
                    stats["bytes"] += len(data)
                    try:
                        text = data.decode("utf-8")
                    except UnicodeDecodeError:
                        problems.append(f"{where}/{f}: not UTF-8")
                        continue
                    problems += [f"{where}/{f}: {p}" for p in check_page(text, int(f[:-4]))]
                if len(problems) >= limit:
                    return problems[:limit], stats
    folders = stats["categories"] + stats["books"] + stats["volumes"]
    if folders >= MAX_FOLDERS:
        problems.append(f"{folders} folders; the limit is {MAX_FOLDERS - 1}")
    return problems, stats


def check_variants(path):
    problems, seen, previous = [], set(), None
    with open(path, "rb") as f:
        data = f.read()
    if b"\r" in data:
        problems.append("carriage return in the variant table")
    lines = data.decode("ascii").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for i, line in enumerate(lines):
        fields = line.split(",")
        if len(fields) < 2 or not all(re.fullmatch(r"[0-9A-F]{4,6}", x) for x in fields):
            problems.append(f"line {i + 1}: malformed {line!r}")
            continue
        cps = [int(x, 16) for x in fields]
        if cps != sorted(set(cps)) or seen.intersection(cps) or (previous is not None and cps[0] <= previous):
            problems.append(f"line {i + 1}: members unsorted, repeated or out of order")
        seen.update(cps)
        previous = cps[0]
    if len(lines) > MAX_VARIANT_GROUPS:
        problems.append(f"{len(lines)} groups; the limit is {MAX_VARIANT_GROUPS}")
    return problems, len(lines)


# ---------------------------------------------------------------------------

def main(argv=None):
    ap = argparse.ArgumentParser(description="Make the sample corpus tree and the variant table.")
    ap.add_argument("--size", choices=("small", "full"), default="small")
    default_cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "nadr")
    ap.add_argument("--cache", default=default_cache, help=f"package cache folder (default {default_cache})")
    ap.add_argument("--force", action="store_true", help="empty OUT_CORPUS_DIR first if it is not empty")
    ap.add_argument("--check", action="store_true",
                    help="make nothing: check an existing OUT_CORPUS_DIR (and VARIANTS_FILE, if given)")
    ap.add_argument("out", metavar="OUT_CORPUS_DIR")
    ap.add_argument("variants", metavar="VARIANTS_FILE", nargs="?")
    args = ap.parse_args(argv)

    if args.check:
        problems, stats = check_tree(args.out)
        groups = None
        if args.variants:
            vproblems, groups = check_variants(args.variants)
            problems += [f"{args.variants}: {p}" for p in vproblems]
        for p in problems:
            log(p)
        log(f"{stats['pages']} pages, {stats['categories']} categories, {stats['books']} books, "
            f"{stats['volumes']} volumes, {stats['bytes']} bytes"
            + (f", {groups} variant groups" if groups is not None else "")
            + (f": {len(problems)} problems" if problems else ": all pages keep the format"))
        return 1 if problems else 0
    if not args.variants:
        ap.error("VARIANTS_FILE is required")

    started = time.monotonic()
    full = args.size == "full"
    if os.path.isdir(args.out) and os.listdir(args.out) and not args.force:
        die(f"{args.out} is not empty (use --force to empty it)")
    tarball = fetch_package(args.cache)
    log(f"reading {tarball} ({args.size}) ...")
    pkg = read_package(tarball, wanted_member(full))
    categories = make_categories(pkg, full)
    del pkg
    prepare_out(args.out, args.force)
    log(f"writing {args.out} ...")
    stats = write_tree(args.out, categories)
    del categories
    log("making the variant table ...")
    groups = variant_groups()
    write_variants(args.variants, groups)
    folders = stats["categories"] + stats["books"] + stats["volumes"]
    log(f"done in {time.monotonic() - started:.1f} s: {stats['pages']} pages, "
        f"{stats['categories']} categories, {stats['books']} books, {stats['volumes']} volumes "
        f"({folders} folders, limit {MAX_FOLDERS - 1}), {stats['bytes']} bytes "
        f"({stats['bytes'] / 1e6:.1f} MB) of HTML, {len(groups)} variant groups")
    return 0


if __name__ == "__main__":
    sys.exit(main())
