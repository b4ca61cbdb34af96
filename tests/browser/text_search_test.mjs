#!/usr/bin/env node
// Publishes a small tree with `lexpaint --tree` and searches its text in headless Chromium, from
// file:// and over HTTP (a server on 127.0.0.1 started here), as a reader does:
// - a page loads no part of the full-text index before the first query, and a query loads only
//   the parts of text that its trigrams lead to;
// - a table of queries, each with the file:line of every result: literal text, case, whole words,
//   path:, regular expressions with and without literal parts, text that is not ASCII;
// - results are grouped by file, the match marked; Enter opens the first at its line, where the
//   match is marked too;
// - an invalid pattern says so; a pattern that backtracks for ever is cut off with a message;
// - markup in a file shows as text; a very long line is cut around its match, still marked;
//   bytes that are not UTF-8 and NUL bytes are no trouble;
// - at most 200 results show at once, and "Show more" shows the rest;
// - a site written with --no-search has no search box and no index.
//
// Usage: node text_search_test.mjs LEXPAINT_BINARY (runBrowserTest in common.mjs tells what it
// prints and its exit status)

import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { axeViolations, runBrowserTest, runLexpaint, writeTree } from './common.mjs';

// Files larger than a doc (16 KB), each its own docs, so that a query's parts can be told apart.
const filler = (name) => Array.from({ length: 1400 }, (_, i) => `int ${name}_filler_${i} = ${i};`).join('\n') + '\n';
const TREE = {
  'src/net.c': 'int connect(void);\n/* connection refused */\nreturn ECONNREFUSED;\n' + filler('net'),
  'src/ref.h': 'obj->refcount--;\nobj->refcount  --;\nRefCount x;\n' + filler('ref'),
  'lib/words.h': 'int foo;\nint foobar;\nfoo_bar();\nFOO = 1;\n' + filler('words'),
  'lib/utf8.h': '// Gr\u00fc\u00dfe aus K\u00f6ln\nconst char *s = "na\u00efve";\n' + filler('utf'),
  'lib/evil.h': '// <img src=x onerror=alert(1)> and </script>\n',
  'lib/long.h': `int x = 0; /* ${'a'.repeat(3000)} needle ${'b'.repeat(3000)} */\n`,
  'lib/late.h': 'int a_rather_long_name_for_a_value = another_rather_long_expression + late_match_word;\n',
  'lib/many.h': Array.from({ length: 260 }, () => 'int manyline;').join('\n') + '\n',
  'lib/backtrack.h': `${'a'.repeat(40)}!\n`,
  // Bytes that are not UTF-8, and a NUL.
  'lib/bytes.h': Buffer.concat([Buffer.from('// bad '), Buffer.from([0xff, 0xfe]), Buffer.from(' byte marker\nx\0y nulmark\n')]),
};

// [query, toggles, expected file:line list]
const TABLE = [
  ['connection refused', [], ['src/net.c:2']],
  ['refcount--', [], ['src/ref.h:1']],
  ['refcount', ['text'], ['src/ref.h:1', 'src/ref.h:2', 'src/ref.h:3']],
  ['RefCount', ['text'], ['src/ref.h:3']],
  ['foo', ['word'], ['lib/words.h:1', 'lib/words.h:4']],
  ['foo', ['word', 'case'], ['lib/words.h:1']],
  ['path:lib/ foo_bar', [], ['lib/words.h:3']],
  ['path:src/ foo_bar', [], []],
  ['/refcount\\s*--', [], ['src/ref.h:1', 'src/ref.h:2']],
  ['/^[A-Z]+ = [0-9]', [], ['lib/words.h:4']],
  ['/conn(ect|ection)', [], ['src/net.c:1', 'src/net.c:2']],
  ['/(foo|bar)_bar\\(', [], ['lib/words.h:3']],
  ['K\u00f6ln', [], ['lib/utf8.h:1']],
  ['NA\u00cfVE', [], []],
  ['na\u00efve', [], ['lib/utf8.h:2']],
  ['byte marker', [], ['lib/bytes.h:1']],
  ['y nulmark', [], ['lib/bytes.h:2']],
];

function inspect() {
  const list = document.getElementById('lexpaint-results');
  const groups = [...list.querySelectorAll('[role="group"]')];
  return {
    state: list.dataset.state,
    note: document.querySelector('div.Results p.Note')?.textContent,
    hits: groups.flatMap((group) => [...group.querySelectorAll('a.Hit')].map((hit) => ({
      file: group.querySelector('.FileName').textContent,
      line: hit.querySelector('.Where').textContent,
      text: hit.querySelector('.Text').textContent,
      marked: [...hit.querySelectorAll('.Text mark')].map((m) => m.textContent),
      href: hit.href,
    }))),
    more: !document.querySelector('div.Results button.More').hidden,
    images: document.querySelectorAll('img').length,
    parts: [...document.querySelectorAll('script[src*="search/"]')].map((s) => s.getAttribute('src').replace(/^.*search\//, '')),
  };
}

runBrowserTest({ name: 'text_search', needsAxe: true, pass: 'text search' }, async ({ binary, work, fail, openPage, serve }) => {
  const source = join(work, 'proj');
  const site = join(work, 'site');
  writeTree(source, TREE);
  runLexpaint(binary, ['--tree', source, site]);
  const server = await serve(site);
  const origins = {
    'file://': (rel) => pathToFileURL(join(site, rel)).href,
    HTTP: (rel) => `http://127.0.0.1:${server.address().port}/${rel}`,
  };
  for (const [origin, url] of Object.entries(origins)) {
    const where = (message) => fail(`${origin}: ${message}`);
    const page = await openPage({ viewport: { width: 1100, height: 800 } });
    page.on('dialog', (dialog) => {
      where(`a dialog opened: ${dialog.message()}`);
      dialog.dismiss();
    });
    page.on('pageerror', (error) => where(`script error: ${error.message}`));
    const results = () => page.evaluate(inspect);
    // Types QUERY with the TOGGLES pressed, and waits until the search is done.
    const search = async (query, toggles = []) => {
      await page.goto(url('index.html'));
      await page.keyboard.press('/');
      await page.keyboard.type('x');
      for (const toggle of toggles) await page.click(`button[data-toggle="${toggle}"]`);
      await page.fill('#lexpaint-search', '');
      await page.keyboard.type(query);
      await page.waitForFunction((q) => {
        const list = document.getElementById('lexpaint-results');
        return list?.dataset.query === q && ['done', 'more', 'timeout'].includes(list.dataset.state);
      }, query, { timeout: 10000 });
      return results();
    };

    await page.goto(url('index.html'));
    let seen = await results();
    if (seen.parts.length) where(`the page loaded ${seen.parts.join(', ')} before the box was used`);

    for (const [query, toggles, expected] of TABLE) {
      seen = await search(query, toggles);
      const got = seen.hits.map((hit) => `${hit.file}:${hit.line}`);
      if (JSON.stringify(got) !== JSON.stringify(expected)) where(`${query} [${toggles}] found ${JSON.stringify(got)}, not ${JSON.stringify(expected)}`);
    }

    // Only the parts a query needs: the text of src/net.c alone, for a message only it holds.
    seen = await search('connection refused');
    const docs = seen.parts.filter((part) => part.startsWith('text/d/'));
    if (docs.length !== 1) where(`connection refused loaded the parts of text ${JSON.stringify(docs)}, not one`);
    if (!seen.parts.includes('text/index.js')) where('connection refused did not load text/index.js');
    const hit = seen.hits[0] ?? {};
    if (hit.marked?.join('') !== 'connection refused') where(`connection refused marked ${JSON.stringify(hit.marked)}`);
    await Promise.all([page.waitForURL((u) => u.hash === '#L2' && u.pathname.endsWith('net.c.html')), page.keyboard.press('Enter')]);
    const marked = await page.evaluate(() => [...document.querySelectorAll('pre mark.Found')].map((m) => m.textContent).join(''));
    if (marked !== 'connection refused') where(`the page of src/net.c marks ${JSON.stringify(marked)}, not the match`);

    // Errors and a pattern that backtracks for ever.
    seen = await search('/(unclosed');
    if (!/^Invalid pattern/.test(seen.note)) where(`an invalid pattern says ${JSON.stringify(seen.note)}`);
    seen = await search('/(a+)+$', ['case']);
    if (seen.state !== 'timeout' || !/took too long/.test(seen.note)) where(`a pattern that backtracks ended ${seen.state}: ${JSON.stringify(seen.note)}`);
    // The box still works after it.
    await page.fill('#lexpaint-search', '');
    await page.keyboard.type('RefCount');
    await page.waitForFunction(() => document.getElementById('lexpaint-results').dataset.state === 'done' && document.querySelector('a.Hit'), null, { timeout: 10000 }).catch(() => where('no search after a pattern was cut off'));

    // Markup as text; a long line cut around its match.
    seen = await search('onerror=alert');
    if (seen.hits[0]?.text !== '// <img src=x onerror=alert(1)> and </script>' || seen.images) where(`markup in a file shows as ${JSON.stringify(seen.hits[0]?.text)}, ${seen.images} images`);
    seen = await search('needle', ['text']);
    const long = seen.hits.find((h) => h.file === 'lib/long.h');
    if (!long || long.text.length > 250 || long.marked.join('') !== 'needle') where(`the long line shows ${JSON.stringify(long?.text.slice(0, 80))}… (${long?.text.length} characters), marking ${JSON.stringify(long?.marked)}`);

    // 200 at once, then the rest.
    seen = await search('manyline', ['text']);
    if (seen.hits.length !== 200 || !seen.more) where(`manyline shows ${seen.hits.length} results first, more: ${seen.more}`);
    await page.click('div.Results button.More');
    await page.waitForFunction(() => document.querySelectorAll('a.Hit').length === 260 && document.getElementById('lexpaint-results').dataset.state === 'done', null, { timeout: 10000 })
      .catch(() => where('Show more did not show the 260 results'));
    for (const violation of await axeViolations(page)) where(`axe-core: ${violation}`);
    await page.context().close();
    console.log(`${origin}: text search checked`);
  }

  // On a phone, a match late in its line is scrolled into its row's view rather than cut off.
  {
    const page = await openPage({ viewport: { width: 390, height: 844 } });
    await page.goto(pathToFileURL(join(site, 'index.html')).href);
    await page.keyboard.press('/');
    await page.keyboard.type('late_match_word');
    await page.waitForFunction(() => document.getElementById('lexpaint-results')?.dataset.state === 'done' && document.querySelector('a.Hit mark'), null, { timeout: 10000 })
      .catch(() => fail('late_match_word found nothing at 390 px'));
    const seen = await page.evaluate(() => {
      const text = document.querySelector('a.Hit .Text');
      const row = text.getBoundingClientRect();
      const mark = text.querySelector('mark').getBoundingClientRect();
      return { inside: mark.left >= row.left - 1 && mark.right <= row.right + 1, row: [row.left, row.right], mark: [mark.left, mark.right] };
    });
    if (!seen.inside) fail(`at 390 px the match lies at ${JSON.stringify(seen.mark)}, outside its row ${JSON.stringify(seen.row)}`);
    await page.context().close();
  }

  // --no-search: no box, no index.
  const bare = join(work, 'bare');
  runLexpaint(binary, ['--tree', '--no-search', source, bare]);
  if (existsSync(join(bare, 'search'))) fail('--no-search wrote search/');
  const page = await openPage({});
  await page.goto(pathToFileURL(join(bare, 'index.html')).href);
  if (await page.$('div.Search')) fail('a site written with --no-search has a search box');
  await page.context().close();
});
