#!/usr/bin/env node
// Measures the full-text search of a site in headless Chromium, from file:// and over HTTP (a
// server on 127.0.0.1 started here), and checks it against grep.
//
//   node bench/text_search.mjs SITE SOURCE
//
// SITE is a site written by lexpaint --tree from SOURCE (bench/text_search.sh writes them).
// - Size: the bytes of the text and of its postings against those of the pages' source files.
// - Selective queries (strings in fewer than 50 files, drawn at random from the tree), common
//   queries (`return`, `int i`) and patterns with a literal part against that literal: the ms from
//   the query to its first result (the first 100 for common ones) and to the end of the first
//   screen of results, the KB of index loaded, and the longest task of the page (a PerformanceObserver
//   of long tasks, which reports those over 50 ms).
// - SAMPLES (default 50) random literal queries and PATTERNS (default 20) patterns, each with
//   every result shown, against `grep -rnF` / `grep -rnE` (-i where the query has no capital,
//   LC_ALL=C, -a) on the same files.
// Environment: SEED (default 1) for the random choices.
// Needs /usr/bin/chromium and playwright-core (run "npm ci" in tests/browser).

import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { serveFolder } from '../tests/browser/common.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const [site, source] = process.argv.slice(2).map((p) => resolve(p ?? ''));
if (!process.argv[3] || !existsSync(join(site, 'search', 'text', 'index.js'))) {
  console.error('usage: node bench/text_search.mjs SITE SOURCE (a site written by lexpaint --tree with its text index)');
  process.exit(2);
}
const SAMPLES = Number(process.env.SAMPLES ?? 50);
const PATTERNS = Number(process.env.PATTERNS ?? 20);
let seed = Number(process.env.SEED ?? 1);
const random = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};
const pick = (list) => list[Math.floor(random() * list.length)];
const { chromium } = createRequire(join(root, 'tests', 'browser', 'package.json'))('playwright-core');

const bytesUnder = (folder) => readdirSync(folder, { withFileTypes: true }).reduce((sum, entry) => {
  const path = join(folder, entry.name);
  return sum + (entry.isDirectory() ? bytesUnder(path) : statSync(path).size);
}, 0);
const fmt = (n, digits = 1) => (Number.isFinite(n) ? n.toFixed(digits) : '-');

// The pages' source files, from search/files.js.
let files;
globalThis.lexpaintIndex = (name, data) => { files = data; };
new Function(readFileSync(join(site, 'search', 'files.js'), 'utf8'))();
const paths = files.pages.map(([folder, name]) => (files.folders[folder][0] ? `${files.folders[folder][0]}/${name}` : name));
const sourceBytes = paths.reduce((sum, path) => sum + (existsSync(join(source, path)) ? statSync(join(source, path)).size : 0), 0);
const textBytes = bytesUnder(join(site, 'search', 'text', 'd'));
const postingBytes = bytesUnder(join(site, 'search', 'text', 't')) + statSync(join(site, 'search', 'text', 'index.js')).size;
console.log(`${paths.length} pages, ${fmt(sourceBytes / 1048576)} MB of source; text ${fmt(textBytes / 1048576)} MB ` +
  `(${readdirSync(join(site, 'search', 'text', 'd')).length} parts), postings ${fmt(postingBytes / 1048576)} MB ` +
  `(${readdirSync(join(site, 'search', 'text', 't')).length} parts); together ${fmt((textBytes + postingBytes) / sourceBytes, 2)}x the source (target <= 1.5x)`);

// grep on the pages' files: "path:line" of each matching line.
const grep = (query, pattern) => {
  const flags = ['-naZ', pattern ? '-E' : '-F'];
  if (!/[A-Z]/.test(pattern ? query.replace(/\\./g, '') : query)) flags.push('-i');
  const found = [];
  for (let k = 0; k < paths.length; k += 2000) {
    let out = '';
    try {
      out = execFileSync('grep', [...flags, '-e', query, '--', ...paths.slice(k, k + 2000)], { cwd: source, env: { ...process.env, LC_ALL: 'C' }, maxBuffer: 1 << 28, encoding: 'latin1' });
    } catch (error) {
      if (error.status !== 1) throw error;
      out = error.stdout ?? '';
    }
    for (const line of out.split('\n')) {
      const nul = line.indexOf('\0');
      if (nul > 0) found.push(`${Buffer.from(line.slice(0, nul), 'latin1').toString('utf8')}:${line.slice(nul + 1).split(':')[0]}`);
    }
  }
  return found;
};

// Runs inside the page: sets the query, waits for FIRST results and then for the end of the first
// screen (or of all results, if ALL), and returns the times, the results and the longest task.
async function measure({ query, first, all, text }) {
  const input = document.getElementById('lexpaint-search');
  const list = document.getElementById('lexpaint-results');
  const tasks = [];
  new PerformanceObserver((entries) => tasks.push(...entries.getEntries())).observe({ type: 'longtask', buffered: false });
  input.focus();
  await new Promise((done) => setTimeout(done, 50));
  const hits = () => list.querySelectorAll('a.Hit').length;
  const ended = () => ['done', 'more', 'timeout'].includes(list.dataset.state) && list.dataset.query === query;
  const start = performance.now();
  input.value = query;
  if (text) document.querySelector('button[data-toggle="text"]').click();
  else input.dispatchEvent(new Event('input', { bubbles: true }));
  let firstMs = null;
  await new Promise((done) => {
    const check = () => {
      if (firstMs === null && (hits() >= first || ended())) firstMs = performance.now() - start;
      if (ended()) done();
      else requestAnimationFrame(check);
    };
    check();
  });
  const screenMs = performance.now() - start;
  while (all && list.dataset.state === 'more') {
    document.querySelector('div.Results button.More').click();
    await new Promise((done) => {
      const check = () => (list.dataset.state !== 'searching' && list.dataset.state !== 'more-pending' ? done() : setTimeout(check, 20));
      setTimeout(check, 20);
    });
  }
  await new Promise((done) => setTimeout(done, 50));
  const found = [...list.querySelectorAll('[role="group"]')].flatMap((group) =>
    [...group.querySelectorAll('a.Hit .Where')].map((where) => `${group.querySelector('.FileName').textContent}:${where.textContent}`));
  return {
    firstMs, screenMs, state: list.dataset.state, found,
    longest: Math.max(0, ...tasks.map((t) => t.duration)),
    parts: [...document.querySelectorAll('script[src*="search/"]')].map((s) => s.getAttribute('src').replace(/^.*?search\//, '')),
  };
}

// Random text of the tree: a line of a random file, ASCII, and a piece of it.
const randomLine = () => {
  for (;;) {
    const path = pick(paths);
    let text;
    try {
      text = readFileSync(join(source, path), 'latin1');
    } catch {
      continue;
    }
    const lines = text.split('\n').filter((l) => /^[\x20-\x7e]+$/.test(l) && /[A-Za-z]{3}/.test(l));
    if (lines.length) return pick(lines);
  }
};
const randomLiteral = (length) => {
  for (;;) {
    const line = randomLine();
    if (line.length < length) continue;
    const at = Math.floor(random() * (line.length - length + 1));
    const piece = line.slice(at, at + length).trim();
    if (piece.length >= 4 && !piece.startsWith('/') && !/path:/.test(piece) && /[A-Za-z]/.test(piece)) return piece;
  }
};
const escapeEre = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const randomPattern = () => {
  for (;;) {
    const words = randomLine().match(/[A-Za-z_][A-Za-z0-9_]{3,}/g);
    if (!words) continue;
    const word = pick(words);
    const forms = [`${escapeEre(word)}\\s*\\(`, `${escapeEre(word)}[0-9]*;`, `^\\s*${escapeEre(word)}`, `${escapeEre(word)}\\s+[a-z_]+`, `(const|static)\\s+${escapeEre(word)}`];
    return pick(forms);
  }
};

const profile = mkdtempSync(join(tmpdir(), 'lexpaint-bench-chromium-'));
const server = await serveFolder(site);
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  viewport: { width: 1100, height: 800 },
});
const origins = {
  'file://': pathToFileURL(join(site, 'index.html')).href,
  HTTP: `http://127.0.0.1:${server.address().port}/index.html`,
};
const page = context.pages()[0] ?? (await context.newPage());
const kb = (parts) => parts.reduce((sum, part) => sum + statSync(join(site, 'search', part)).size, 0) / 1024;
const run = async (origin, options) => {
  await page.goto(origins[origin]);
  return page.evaluate(measure, { first: 1, all: false, text: true, ...options });
};
try {
  // Selective queries: random strings found in 1 to 49 files.
  const selective = [];
  while (selective.length < 5) {
    const query = randomLiteral(14 + Math.floor(random() * 10));
    const inFiles = new Set(grep(query, false).map((hit) => hit.slice(0, hit.lastIndexOf(':'))));
    if (inFiles.size > 0 && inFiles.size < 50) selective.push(query);
  }
  const common = ['return', 'int i'];
  const patterns = [['/refcount\\s*--', 'refcount'], ['/static\\s+inline\\s+int', 'static'], ['/#\\s*define\\s+__need_size_t', '__need_size_t']];
  console.log('origin   kind       query                           first_ms  screen_ms  loaded_KB  longest_task_ms  results');
  const verdict = { selective: 0, selectiveKb: 0, common: 0, task: 0 };
  for (const origin of Object.keys(origins)) {
    const line = (kind, query, result) => console.log(`${origin.padEnd(8)} ${kind.padEnd(10)} ${JSON.stringify(query).slice(0, 30).padEnd(31)} ${fmt(result.firstMs).padStart(8)} ${fmt(result.screenMs).padStart(10)} ` +
      `${fmt(kb(result.parts)).padStart(10)} ${fmt(result.longest).padStart(16)} ${String(result.found.length).padStart(8)}${result.state === 'more' ? '+' : ''}`);
    for (const query of selective) {
      const result = await run(origin, { query });
      line('selective', query, result);
      verdict.selective = Math.max(verdict.selective, result.firstMs);
      verdict.selectiveKb = Math.max(verdict.selectiveKb, kb(result.parts));
      verdict.task = Math.max(verdict.task, result.longest);
    }
    for (const query of common) {
      const result = await run(origin, { query, first: 100 });
      line('common', query, result);
      verdict.common = Math.max(verdict.common, result.firstMs);
      verdict.task = Math.max(verdict.task, result.longest);
    }
    for (const [pattern, literal] of patterns) {
      const a = await run(origin, { query: pattern, text: false });
      const b = await run(origin, { query: literal });
      line('pattern', pattern, a);
      line('literal', literal, b);
      console.log(`${origin.padEnd(8)} pattern/literal: first ${fmt(a.firstMs / b.firstMs, 2)}x, screen ${fmt(a.screenMs / b.screenMs, 2)}x (target <= 2x)`);
      verdict.task = Math.max(verdict.task, a.longest, b.longest);
    }
  }
  console.log(`slowest first result of a selective query ${fmt(verdict.selective)} ms (target <= 300), most loaded ${fmt(verdict.selectiveKb)} KB (target <= 2048); ` +
    `slowest first 100 of a common query ${fmt(verdict.common)} ms (target <= 1000); longest task ${fmt(verdict.task)} ms (target <= 100)`);

  // Every result, against grep.
  let same = 0;
  const checks = [];
  while (checks.length < SAMPLES) {
    const query = randomLiteral(5 + Math.floor(random() * 16));
    const expected = grep(query, false);
    if (expected.length && expected.length <= 3000) checks.push([query, false, expected]);
  }
  while (checks.length < SAMPLES + PATTERNS) {
    const pattern = randomPattern();
    const expected = grep(pattern, true);
    if (expected.length && expected.length <= 3000) checks.push([pattern, true, expected]);
  }
  for (const [query, isPattern, expected] of checks) {
    const result = await run('file://', { query: isPattern ? `/${query}` : query, all: true, text: !isPattern });
    const got = [...new Set(result.found)].sort();
    const want = [...new Set(expected)].sort();
    if (JSON.stringify(got) === JSON.stringify(want)) same++;
    else {
      const missing = want.filter((w) => !got.includes(w));
      const extra = got.filter((g) => !want.includes(g));
      console.log(`DIFFERS ${isPattern ? 'pattern' : 'literal'} ${JSON.stringify(query)}: ${got.length} results, grep ${want.length}; missing ${JSON.stringify(missing.slice(0, 3))}, extra ${JSON.stringify(extra.slice(0, 3))}`);
    }
  }
  console.log(`${same} of ${checks.length} queries (${SAMPLES} literal, ${PATTERNS} patterns) find exactly what grep finds`);
} finally {
  await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
