"""Tests of tools/make-sample-corpus.py on small trees made here (no package, no network).

Run: python3 -m unittest discover -s tests/tools -v
"""

import contextlib
import html
import io
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "make-sample-corpus.py")

spec = importlib.util.spec_from_file_location("make_sample_corpus", SCRIPT)
msc = importlib.util.module_from_spec(spec)
spec.loader.exec_module(msc)


def plain(cell):
    """Text of a cell with tags skipped and references decoded, as the builder reads it."""
    return html.unescape(msc._TAG.sub("", cell))


def annotations(cell):
    """Texts inside the annotation tags of a cell."""
    out, rest = [], cell
    while msc.ANNOTATION_OPEN in rest:
        rest = rest.split(msc.ANNOTATION_OPEN, 1)[1]
        inner, rest = rest.split(msc.ANNOTATION_CLOSE, 1)
        out.append(plain(inner))
    return out


def main_text(cell):
    out, rest = "", cell
    while msc.ANNOTATION_OPEN in rest:
        before, rest = rest.split(msc.ANNOTATION_OPEN, 1)
        out += before
        rest = rest.split(msc.ANNOTATION_CLOSE, 1)[1]
    return plain(out + rest)


class TreeTest(unittest.TestCase):
    def write(self, categories):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        stats = msc.write_tree(tmp.name, categories)
        return tmp.name, stats

    def pages_of(self, root):
        """{relative volume path: [(number, title, searched cell, other cell)]} in page order."""
        out = {}
        for dirpath, _, files in os.walk(root):
            pages = sorted((int(f[:-4]), f) for f in files if f.endswith(".htm"))
            for number, f in pages:
                with open(os.path.join(dirpath, f), encoding="utf-8") as fh:
                    title, first, second = msc.split_page(fh.read())
                searched, other = (first, second) if number % 2 == 0 else (second, first)
                out.setdefault(os.path.relpath(dirpath, root), []).append((number, title, searched, other))
        return out

    def test_markup_in_the_data_cannot_break_the_page(self):
        # Each text would end the title or a cell early, or open a third cell,
        # if it reached the page unescaped.
        nasty = ["</title>", "<TD>", "</TD>", "<title>", 'a & b', "<font size=-1 color=\"#993366\">", "</font>"]
        pages = [msc.Page(f"題{t}", f"作者{t}", [[f"詩句{t}一", f"詩句{t}二"]], [f"注{t}"], f"序{t}")
                 for t in nasty]
        root, stats = self.write([("類", [msc.simple_book("書", pages)])])
        problems, _ = msc.check_tree(root)
        self.assertEqual(problems, [])
        written = self.pages_of(root)["01_類/01_書/01_卷一"]
        self.assertEqual([p[0] for p in written], list(range(1, len(nasty) + 1)))
        for (number, title, searched, other), t in zip(written, nasty):
            with self.subTest(text=t, page=number):
                self.assertIn(f"題{t}", html.unescape(title))
                self.assertIn(f"詩句{t}一", main_text(searched))
                self.assertIn(f"作者{t}", main_text(searched))
                self.assertEqual(annotations(searched), [f"序{t}", f"注{t}"])
                self.assertIn("書", plain(other))
                self.assertNotIn("詩句", plain(other))

    def test_volumes_hold_at_most_100_consecutive_pages(self):
        for count, sizes in ((1, [1]), (100, [100]), (101, [100, 1]), (250, [100, 100, 50])):
            with self.subTest(pages=count):
                pages = [msc.Page(f"詩{i}", "某", [["天地玄黃"]]) for i in range(count)]
                root, stats = self.write([("類", [msc.simple_book("書", pages)])])
                written = self.pages_of(root)
                self.assertEqual(sorted(len(v) for v in written.values()), sorted(sizes))
                for volume in written.values():
                    self.assertEqual([p[0] for p in volume], list(range(1, len(volume) + 1)))
                self.assertEqual(stats["volumes"], len(sizes))
                self.assertEqual(msc.check_tree(root)[0], [])

    def test_biography_once_per_author_and_volume(self):
        # 105 poems by A then one by B: A's biography on page 1 of each of the
        # two volumes, B's on B's first page, nowhere else.
        pages = [msc.Page(f"詩{i}", "甲", [["一二三"]], bio_key="甲") for i in range(105)]
        pages.append(msc.Page("詩乙", "乙", [["四五六"]], bio_key="乙"))
        pages.append(msc.Page("詩乙二", "乙", [["七八九"]], bio_key="乙"))
        book = msc.simple_book("書", pages, {"甲": "甲之傳", "乙": "乙之傳"})
        root, _ = self.write([("類", [book])])
        shown = [(vol, p[0], a) for vol, ps in sorted(self.pages_of(root).items()) for p in ps
                 for a in annotations(p[2])]
        self.assertEqual(shown, [("01_類/01_書/01_卷一", 1, "甲之傳"),
                                 ("01_類/01_書/02_卷二", 1, "甲之傳"),
                                 ("01_類/01_書/02_卷二", 6, "乙之傳")])

    def test_bracketed_notes_become_annotations(self):
        cases = [
            (["邏人（一作「叉」）橫鳥道"], "邏人橫鳥道", ["（一作「叉」）"]),
            (["春草(明年 一作：年年)綠"], "春草綠", ["(明年 一作：年年)"]),
            # a note running over a line break stays one annotation
            (["遐哉永年。", "（按：已收此詩。", "注者異文。）"], "遐哉永年。", ["（按：已收此詩。注者異文。）"]),
            (["無注之句"], "無注之句", []),
        ]
        for lines, text, notes in cases:
            with self.subTest(lines=lines):
                cell = msc.searched_cell(msc.Page("題", "", [lines]), None)
                self.assertEqual(main_text(cell), "題" + text)
                self.assertEqual(annotations(cell), notes)

    def test_authors_grouped_into_books(self):
        old = msc.AUTHOR_BOOK_MIN, msc.GROUP_PAGES
        msc.AUTHOR_BOOK_MIN, msc.GROUP_PAGES = 5, 6
        self.addCleanup(setattr, msc, "AUTHOR_BOOK_MIN", old[0])
        self.addCleanup(setattr, msc, "GROUP_PAGES", old[1])
        counts = [("甲", 2), ("乙", 5), ("丙", 3), ("丁", 2), ("戊", 2), ("乙", 1)]
        pages = [msc.Page(f"{a}{i}", a, [["字"]]) for a, n in counts for i in range(n)]
        books = msc.author_books(pages, {})
        got = [(b.name, [p.title for _, ps in b.volumes for p in ps]) for b in books]
        # 乙 has 6 poems (its late one joins the others); 甲+丙 fill a group of 5,
        # 丁+戊 start the next; no author is split.
        self.assertEqual(got, [("諸家一", ["甲0", "甲1", "丙0", "丙1", "丙2"]),
                               ("乙", ["乙0", "乙1", "乙2", "乙3", "乙4", "乙0"]),
                               ("諸家二", ["丁0", "丁1", "戊0", "戊1"])])

    def test_checker_finds_broken_pages(self):
        good = msc.page_html("題", 2, "天地", "書")
        self.assertEqual(msc.check_page(good, 2), [])
        self.assertEqual(msc.check_page(msc.page_html("題", 3, "天地", "書"), 3), [])
        broken = {
            "upper-case title": good.replace("<title>", "<TITLE>").replace("</title>", "</TITLE>"),
            "lower-case cell": good.replace("<TD width=80", "<td width=80").replace("書</TD>", "書</td>"),
            "third cell": good.replace("天地", "天地<TD>x</TD>"),
            "nested annotation": good.replace("天地", msc.ANNOTATION_OPEN + "天" + msc.ANNOTATION_OPEN + "地</font>"),
            "unclosed annotation": good.replace("天地", msc.ANNOTATION_OPEN + "天地"),
            "no text": good.replace("天地", "<br>"),
        }
        for what, page in broken.items():
            with self.subTest(what):
                self.assertNotEqual(msc.check_page(page, 2), [])
        # parity: an even page laid out as an odd one has its text in the
        # second cell, and the first (searched) cell then holds no Chinese text
        self.assertNotEqual(msc.check_page(msc.page_html("題", 3, "天地", "p. 3"), 2), [])


class VariantTest(unittest.TestCase):
    def test_groups_from_tables(self):
        lines = [
            "万\t萬\n",
            "萬\t万 萬\n",        # the same pair again, from the other table
            "发\t發 髮\n",        # one key, two values: one group of three
            "髮\t髲\n",           # joins the group above through 髮
            "干\t乾 幹 干預\n",   # the phrase value is skipped
            "干預\t乾預\n",       # a phrase key is skipped
            "丁\t丁\n",           # maps to itself: no group
            "𠀀\t丂\n",           # outside the basic plane
        ]
        groups = msc.groups_from_tables(lines)
        expected = [sorted(map(ord, g)) for g in ("丂𠀀", "万萬", "乾干幹", "发發髮髲")]
        self.assertEqual(groups, sorted(expected))
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "yitizi.txt")
            msc.write_variants(path, groups)
            with open(path, "rb") as f:
                data = f.read()
            self.assertIn(b"4E07,842C\n", data)
            self.assertIn(b"4E02,20000\n", data)
            self.assertNotIn(b"\r", data)
            self.assertEqual(msc.check_variants(path), ([], len(expected)))


class PackageTest(unittest.TestCase):
    def test_cached_tarball_with_wrong_content_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, msc.TARBALL), "wb") as f:
                f.write(b"not the package")
            with self.assertRaises(SystemExit), contextlib.redirect_stderr(io.StringIO()) as err:
                msc.fetch_package(tmp)
            self.assertIn("does not match the pinned integrity", err.getvalue())

    def test_chinese_numbers(self):
        for n, text in ((1, "一"), (10, "十"), (11, "十一"), (20, "二十"), (99, "九十九"), (100, "一百"),
                        (101, "一百零一"), (110, "一百一十"), (900, "九百"), (1005, "一千零五")):
            self.assertEqual(msc.zh_number(n), text)


if __name__ == "__main__":
    unittest.main()
