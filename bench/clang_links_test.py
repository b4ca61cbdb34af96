#!/usr/bin/python3
"""Tests of bench/clang_links.py's own parts that need no compiler: placing a page's
identifiers on their source columns, reading links and list pages, and judging each link.

    /usr/bin/python3 bench/clang_links_test.py

Needs python3-clang-14 installed, as the measure's module imports it.
"""

import collections
import os
import tempfile
import unittest

import clang_links as cl

ANCHOR = '<a class="Line" id="L%d" href="#L%d" tabindex="-1" aria-label="line %d"></a>'


def identifier(name, href=None):
    span = '<span class="Identifier">%s</span>' % name
    return '<a href="%s">%s</a>' % (href, span) if href else span


class PageTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def write(self, rel, text, mode='w'):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, mode) as f:
            f.write(text)
        return path

    def test_identifiers_stand_at_their_byte_columns_past_tabs_and_multibyte_text(self):
        source = self.write('a.c', '\tx = "\xe9\t"; y\n\tz\n'.encode('utf-8'), 'wb')
        page = self.write('a.c.html', '<pre>\n' + ANCHOR % (1, 1, 1) +
                          '    ' + identifier('x', 'b.c.html#L3') +
                          ' <span class="Operator">=</span> '
                          '<span class="String">"\xe9\t"</span><span class="Operator">;</span> ' +
                          identifier('y') + '\n' + ANCHOR % (2, 2, 2) + '    ' + identifier('z') +
                          '\n</pre>\n')
        found, unplaced = cl.page_identifiers(page, source)
        self.assertEqual(unplaced, 0)
        # 'y' follows a tab, a two-byte letter and a tab inside the string: byte 13.
        self.assertEqual(found, {(1, 2): ('x', 'b.c.html#L3'), (1, 13): ('y', None),
                                 (2, 2): ('z', None)})

    def test_a_name_inside_a_string_is_not_taken_for_the_identifier_after_it(self):
        source = self.write('a.c', 'f("g", g);\n')
        page = self.write('a.c.html', ANCHOR % (1, 1, 1) + identifier('f') +
                          '<span class="Operator">(</span><span class="String">"g"</span>'
                          '<span class="Operator">,</span> ' + identifier('g') +
                          '<span class="Operator">);</span>\n')
        found, _ = cl.page_identifiers(page, source)
        self.assertEqual(sorted(found), [(1, 1), (1, 8)])

    def test_links_lead_to_a_line_to_the_rows_of_a_list_section_or_to_uses(self):
        self.write('names/f.html', '<section id="f">\n'
                   '<tr><td><a href="../src/a.c.html#L4">a.c</a></td></tr>\n'
                   '<tr><td><a href="../b.h.html#L9">b.h</a></td></tr>\n</section>\n'
                   '<section id="A::f"><tr><td><a href="../b.h.html#L2">b.h</a></td></tr>'
                   '</section>\n')
        site = cl.Site(self.root)
        line = site.link('src/x.c.html', 'a.c.html#L7')
        self.assertEqual((line.how, line.places), ('line', (('src/a.c', 7),)))
        listed = site.link('src/x.c.html', '../names/f.html#f')
        self.assertEqual((listed.how, listed.places), ('list', (('src/a.c', 4), ('b.h', 9))))
        member = site.link('src/x.c.html', '../names/f.html#A%3A%3Af')
        self.assertEqual(member.places, (('b.h', 2),))
        self.assertEqual(site.link('src/x.c.html', '../uses/f.html#f').how, 'uses')


class JudgeTest(unittest.TestCase):
    def truth(self):
        truth = cl.Truth()
        f = truth.entity('c:@F@f', 'function', 'f')
        f.definitions.add(('a.c', 10))
        f.declarations.add(('a.h', 3))
        truth.outside('size_t')
        truth.occurrences = {('a.c', 10, 5): ('f', 'c:@F@f', True),
                             ('b.c', 4, 1): ('f', 'c:@F@f', False),
                             ('b.c', 5, 1): ('size_t', 'outside:size_t', False)}
        truth.files = {'a.c', 'b.c'}
        truth.index_lines()
        return truth

    def judged(self, rel, line, name, key, declares, link):
        tally = cl.Tally()
        cl.judge_one(self.truth(), tally, rel, line, name, key, declares, link, 3)
        return {k: v for k, v in tally.count.items() if v}

    def test_each_outcome(self):
        f = 'c:@F@f'
        self.assertEqual(self.judged('b.c', 4, 'f', f, False, cl.Link('line', (('a.c', 10),), '')),
                         {('function', 'references'): 1, ('function', 'links'): 1,
                          ('function', 'straight'): 1})
        listed = cl.Link('list', (('a.h', 3), ('a.c', 10)), '')
        self.assertEqual(self.judged('b.c', 4, 'f', f, False, listed)[('function', 'list')], 1)
        uses = cl.Link('uses', (), 'uses/f.html#f')
        self.assertEqual(self.judged('a.c', 10, 'f', f, True, uses)[('function', 'uses')], 1)
        self.assertEqual(self.judged('b.c', 4, 'f', f, False, uses)[('function', 'wrong')], 1)
        prototype = cl.Link('line', (('a.h', 3),), '')
        self.assertEqual(self.judged('b.c', 4, 'f', f, False, prototype)[('function', 'wrong')], 1)
        self.assertEqual(self.judged('b.c', 4, 'f', f, False, None)[('function', 'missing')], 1)
        outside = self.judged('b.c', 5, 'size_t', 'outside:size_t', False, prototype)
        self.assertEqual(outside[('outside', 'wrong')], 1)
        self.assertNotIn(('outside', 'wrong'),
                         self.judged('b.c', 5, 'size_t', 'outside:size_t', False, None))

    def test_a_link_moved_a_line_down_is_wrong_and_clangs_own_link_is_right(self):
        truth = self.truth()
        moved = cl.shifted(cl.Link('line', (('a.c', 10),), ''), 'b.c', 4)
        self.assertEqual(moved.places, (('a.c', 11),))
        self.assertEqual(self.judged('b.c', 4, 'f', 'c:@F@f', False, moved)[('function', 'wrong')],
                         1)
        own = cl.clang_link(truth, 'b.c', 4, 'c:@F@f', False)
        self.assertEqual(own.places, (('a.c', 10),))
        self.assertEqual(cl.clang_link(truth, 'a.c', 10, 'c:@F@f', True).how, 'uses')
        self.assertIsNone(cl.clang_link(truth, 'b.c', 5, 'outside:size_t', False))


if __name__ == '__main__':
    unittest.main()
