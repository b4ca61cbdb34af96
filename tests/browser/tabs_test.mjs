#!/usr/bin/env node
// Tabs on the pages of a site published with `lexpaint --tree`, in headless Chromium, on a laptop
// and on a phone, in the light and the dark colour scheme:
// - a tab reaches the next stop of the width the tree's .editorconfig gives the file (4 for .c
//   files here), else 8, counted from the first column of the code, not from the line number
//   before it, between tokens and inside comments alike;
// - the list in the top bar shows another width at once, and every page then takes it, also
//   after a reload; choosing the file's own width again forgets the choice;
// - where the page may not store anything, the list still works, with no script error;
// - axe-core finds no violation with the list there.
//
// Usage: node tabs_test.mjs LEXPAINT_BINARY (runBrowserTest in common.mjs tells what it prints and
// its exit status)

import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { axeViolations, runBrowserTest, runLexpaint, writeTree } from './common.mjs';

const LINES = ['    int b;', '\tint a;', 'int\tc;', '/*\tx */', 'ab\tcd\te;'];
// Characters after tabs, [line, offset]: those of a, c, x, then cd and e of the last line.
const AFTER_TABS = [[2, 1], [3, 4], [4, 3], [5, 3], [5, 6]];
// The columns they stand at with tabs WIDTH wide: the stop after the column of each tab.
const stops = (width) => {
  const next = (column) => (Math.floor(column / width) + 1) * width;
  const cd = next(2);
  return [next(0), next(3), next(2), cd, next(cd + 2)];
};
const TREE = {
  '.editorconfig': 'root = true\n[*.c]\ntab_width = 4\n',
  'a.c': `${LINES.join('\n')}\n`,
  'b.cpp': `${LINES.join('\n')}\n`,
};
const SIZES = [{ width: 900, height: 600 }, { width: 390, height: 844 }];

// Runs inside a source page: the left edge of each character asked for, [line, offset] each, and
// the right edge of the line numbers.
function charLefts(asked) {
  const leftOf = ([line, offset]) => {
    let node = document.getElementById(`L${line}`);
    let left = offset;
    while ((node = node?.nextSibling) && !(node.nodeType === 1 && node.matches('a.Line'))) {
      const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
      for (let text = node.nodeType === 3 ? node : walker.nextNode(); text; text = node.nodeType === 3 ? null : walker.nextNode()) {
        if (left < text.data.length) {
          const range = document.createRange();
          range.setStart(text, left);
          range.setEnd(text, left + 1);
          return range.getBoundingClientRect().left;
        }
        left -= text.data.length;
      }
    }
    return null;
  };
  const number = document.getElementById('L1');
  const numberBox = number ? getComputedStyle(number, '::before') : null;
  return {
    lefts: asked.map(leftOf),
    gutterRight: number.getBoundingClientRect().left + parseFloat(numberBox.width) + parseFloat(numberBox.marginLeft),
  };
}

runBrowserTest({
  name: 'tabs',
  needsAxe: true,
  pass: 'tabs stop at the tree\'s width from the first column of the code, and a reader\'s width is kept',
}, async ({ binary, work, fail, openPage }) => {
  const site = join(work, 'site');
  const url = (rel) => pathToFileURL(join(site, rel)).href;
  writeTree(join(work, 'proj'), TREE);
  runLexpaint(binary, ['--tree', join(work, 'proj'), site]);

  // The columns the characters after tabs stand at, checked against WIDTH.
  const checkStops = async (page, width, where) => {
    const asked = [[1, 0], [1, 4], ...AFTER_TABS];
    const { lefts, gutterRight } = await page.evaluate(charLefts, asked);
    const [start, four] = lefts;
    const columnWidth = (four - start) / 4;
    const columns = lefts.slice(2).map((left) => Math.round((left - start) / columnWidth));
    const wanted = stops(width);
    if (JSON.stringify(columns) !== JSON.stringify(wanted)) where(`with tabs ${width} wide, the characters after tabs stand at columns ${JSON.stringify(columns)}, expected ${JSON.stringify(wanted)}`);
    if (!(gutterRight <= start)) where(`the line numbers end at ${gutterRight}, past the first column of the code at ${start}`);
  };
  const choose = async (page, text) => {
    await page.locator('select.TabSize').selectOption({ label: text });
  };

  for (const scheme of ['light', 'dark']) {
    for (const size of SIZES) {
      const where = (rel) => (message) => fail(`[${scheme}, ${size.width} px, ${rel}] ${message}`);
      const page = await openPage({ viewport: size, colorScheme: scheme });
      page.on('pageerror', (error) => where('')(`script error: ${error.message}`));
      await page.goto(url('a.c.html'));
      await page.evaluate(() => localStorage.clear());
      await page.reload();
      await checkStops(page, 4, where('a.c.html'));
      for (const violation of await axeViolations(page, { 'target-size': { enabled: true } })) where('a.c.html')(`axe-core: ${violation}`);
      const width = await page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
      if (width > 0) where('a.c.html')(`the page is ${width} px wider than the window`);

      // A reader's width, on this page at once, then on every page, after a reload too.
      await choose(page, 'Tab 8');
      await checkStops(page, 8, where('a.c.html, Tab 8 chosen'));
      await page.goto(url('b.cpp.html'));
      await checkStops(page, 8, where('b.cpp.html, Tab 8 chosen'));
      await choose(page, 'Tab 2');
      await page.goto(url('a.c.html'));
      await checkStops(page, 2, where('a.c.html, Tab 2 chosen on b.cpp.html'));
      const shown = await page.locator('select.TabSize option:checked').textContent();
      if (shown !== 'Tab 2') where('a.c.html')(`the list shows ${JSON.stringify(shown)}, expected "Tab 2"`);
      // The file's own width again: the choice is forgotten.
      await choose(page, 'Tab 4');
      await page.goto(url('b.cpp.html'));
      await checkStops(page, 8, where('b.cpp.html, Tab 4 of a.c.html chosen'));
      await page.context().close();

      // A browser that lets the page store nothing.
      const locked = await openPage({ viewport: size, colorScheme: scheme });
      locked.on('pageerror', (error) => where('')(`script error without storage: ${error.message}`));
      await locked.addInitScript(() => {
        Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });
      });
      await locked.goto(url('b.cpp.html'));
      await checkStops(locked, 8, where('b.cpp.html without storage'));
      await choose(locked, 'Tab 3');
      await checkStops(locked, 3, where('b.cpp.html without storage, Tab 3 chosen'));
      await locked.context().close();
    }
    console.log(`${scheme}: tab stops, the reader's width and axe-core checked at ${SIZES.map((s) => s.width).join(' and ')} px`);
  }
});
