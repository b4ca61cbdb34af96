// lexpaint.js: the one script that every page of a lexpaint site shares. Pages read fully
// without it; it only adds to them. It uses no framework and no external resource, and works
// from file:// as well as over HTTP. Each part below is independent of the others and starts
// once the page is parsed (the script is loaded with `defer`).
"use strict";

// What the site's search index holds, as the run that wrote this script sets it: "names" (files
// and names) and "text" (the full-text index); none with --no-search, and then no search box.
const SEARCH_HOLDS = 'names text';

// ---- Line ranges -------------------------------------------------------------------------------
// An address such as #L200-L210 marks lines 200 to 210 (class "Marked") and scrolls line 200 into
// view. A click on a line number, then a shift-click on another, makes such an address.
function startLineRanges() {
  if (!document.querySelector('pre a.Line')) return;
  let marked = [];
  let lastLine = null; // the line number clicked last, from which a shift-click reaches
  let quiet = false; // the next change of address comes from a shift-click: no scrolling

  const singleLine = (hash) => {
    const match = /^#L(\d+)$/.exec(hash);
    return match ? Number(match[1]) : null;
  };
  const show = (scroll) => {
    for (const line of marked) line.classList.remove('Marked');
    marked = [];
    const match = /^#L(\d+)-L(\d+)$/.exec(location.hash);
    if (!match) return;
    const [first, last] = [Number(match[1]), Number(match[2])].sort((a, b) => a - b);
    for (let number = first; number <= last; number++) {
      const line = document.getElementById(`L${number}`);
      if (!line) break;
      line.classList.add('Marked');
      marked.push(line);
    }
    if (scroll && marked.length) marked[0].scrollIntoView({ block: 'start' });
  };

  document.addEventListener('click', (event) => {
    const line = event.target instanceof Element ? event.target.closest('a.Line') : null;
    if (!line || event.button !== 0) return;
    const number = Number(line.id.slice(1));
    const from = lastLine ?? singleLine(location.hash);
    if (!event.shiftKey || from === null || from === number) {
      lastLine = number;
      return;
    }
    event.preventDefault();
    const [first, last] = [from, number].sort((a, b) => a - b);
    quiet = true;
    location.hash = `#L${first}-L${last}`;
    // Marked at once rather than when "hashchange" comes, which is later.
    show(false);
  });
  window.addEventListener('hashchange', () => {
    if (singleLine(location.hash) !== null) lastLine = singleLine(location.hash);
    show(!quiet);
    quiet = false;
  });
  show(true);
}

startLineRanges();

// ---- Titles of list pages ----------------------------------------------------------------------
// A list page holds a section for each of a run of names, and is titled "FIRST … LAST — WHAT" and
// headed with the run after what it lists ("Uses of FIRST … LAST"). Opened at #NAME, it is titled
// and headed with that name instead, the one the reader came for.
function startListTitles() {
  if (!document.body.matches('.Names, .Uses')) return;
  const heading = document.querySelector('main > h1');
  const shown = { title: document.title, heading: heading ? heading.textContent : '' };
  const dash = shown.title.lastIndexOf(' \u2014 ');
  const run = dash < 0 ? shown.title : shown.title.slice(0, dash);
  const what = dash < 0 ? '' : shown.title.slice(dash);
  const lead = shown.heading.endsWith(run) ? shown.heading.slice(0, shown.heading.length - run.length) : '';
  const show = () => {
    let name = '';
    try {
      name = decodeURIComponent(location.hash.slice(1));
    } catch {
      name = '';
    }
    const section = name ? document.getElementById(name) : null;
    const found = section !== null && section.localName === 'section';
    // A section of some of a name's definitions is named "NAME@FILES": the reader came for NAME.
    const shownName = name.split('@')[0];
    document.title = found ? shownName + what : shown.title;
    if (heading) heading.textContent = found ? lead + shownName : shown.heading;
  };
  window.addEventListener('hashchange', show);
  show();
}

startListTitles();

// ---- Occurrences of a name ---------------------------------------------------------------------
// Pointing at an identifier of a source page, or focusing its link, marks every identifier of the
// page that reads the same (class "Same"), as code browsers do; leaving it clears the marks. The
// identifiers are gathered by their text the first time. The letters that end a number, as the A
// of 0x0A, stand right after it as identifiers of their own, but are no names.
function startOccurrences() {
  const code = document.querySelector('pre');
  if (!code || !code.querySelector('span.Identifier')) return;
  let byText = null;
  let marked = [];
  let shown = null; // the text marked now

  const isName = (span) => !span.previousSibling?.matches?.('span.Number');
  const identifierAt = (target) => {
    if (!(target instanceof Element) || !code.contains(target)) return null;
    const span = target.matches('a') ? target.querySelector(':scope > span.Identifier') : target;
    return span?.matches('span.Identifier') && isName(span) ? span : null;
  };
  const mark = (identifier) => {
    const text = identifier ? identifier.textContent : null;
    if (text === shown) return;
    for (const span of marked) span.classList.remove('Same');
    shown = text;
    marked = [];
    if (text === null) return;
    if (!byText) {
      byText = new Map();
      for (const span of code.querySelectorAll('span.Identifier')) {
        if (!isName(span)) continue;
        const same = byText.get(span.textContent);
        if (same) same.push(span);
        else byText.set(span.textContent, [span]);
      }
    }
    marked = byText.get(text) ?? [];
    for (const span of marked) span.classList.add('Same');
  };

  document.addEventListener('mouseover', (event) => mark(identifierAt(event.target)));
  document.addEventListener('focusin', (event) => mark(identifierAt(event.target)));
  document.addEventListener('focusout', () => mark(null));
}

startOccurrences();

// ---- Marks of a text search ---------------------------------------------------------------------
// A result of a text search opens its page at ?mark=PATTERN&flags=FLAGS#L42: every match of the
// pattern on line 42 is marked (class "Found"), across the spans of the line.
function startFoundMarks() {
  const code = document.querySelector('pre');
  const params = new URLSearchParams(location.search);
  const source = params.get('mark');
  if (!code || source === null) return;
  let pattern;
  try {
    pattern = new RegExp(source, params.get('flags') === 'i' ? 'gi' : 'g');
  } catch {
    return;
  }
  const show = () => {
    for (const old of code.querySelectorAll('mark.Found')) old.replaceWith(...old.childNodes);
    code.normalize();
    const line = /^#L(\d+)$/.exec(location.hash);
    const anchor = line ? document.getElementById(`L${line[1]}`) : null;
    if (!anchor || !code.contains(anchor)) return;
    // The text nodes of the line, from its anchor to the next line feed.
    const pieces = [];
    let text = '';
    const walker = document.createTreeWalker(code, NodeFilter.SHOW_TEXT);
    walker.currentNode = anchor;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (anchor.contains(node)) continue;
      const feed = node.data.indexOf('\n');
      const data = feed < 0 ? node.data : node.data.slice(0, feed);
      pieces.push({ node, start: text.length, end: text.length + data.length });
      text += data;
      if (feed >= 0) break;
    }
    const ranges = [];
    pattern.lastIndex = 0;
    for (let match = pattern.exec(text); match && ranges.length < 200; match = pattern.exec(text)) {
      if (match[0].length === 0) pattern.lastIndex++;
      else ranges.push([match.index, match.index + match[0].length]);
    }
    for (const [a, b] of ranges.reverse()) {
      for (const piece of [...pieces].reverse()) {
        const from = Math.max(a, piece.start);
        const to = Math.min(b, piece.end);
        if (to <= from) continue;
        const range = document.createRange();
        range.setStart(piece.node, from - piece.start);
        range.setEnd(piece.node, to - piece.start);
        const mark = document.createElement('mark');
        mark.className = 'Found';
        range.surroundContents(mark);
      }
    }
  };
  window.addEventListener('hashchange', show);
  show();
}

startFoundMarks();

// ---- Text matching -----------------------------------------------------------------------------
// The lines of a site's text that match a query, as the full-text search asks for them:
// `matcher` is {source, flags} of a regular expression (flags "i" or ""); `entries` are [page,
// first line, text] of a part of the text. Returns [page, line, shown text, [start, end, ...]] for each line
// that holds a match, the text cut to about MAX_SHOWN characters around the first match. Lines
// end at line feeds only, as the pages number them. It runs in a worker made from its own source,
// so it refers to nothing outside itself.
function matchLines(matcher, entries) {
  const MAX_SHOWN = 240;
  const whole = new RegExp(matcher.source, `g${matcher.flags}m`);
  const one = new RegExp(matcher.source, `g${matcher.flags}`);
  const found = [];
  for (const [page, firstLine, text] of entries) {
    whole.lastIndex = 0;
    let line = firstLine;
    let counted = 0; // the offset up to which line feeds are counted
    let lineEnd = -1; // the end of the last line searched
    for (let match = whole.exec(text); match; match = whole.exec(text)) {
      if (match[0].length === 0) whole.lastIndex++;
      if (match.index < lineEnd) continue;
      let start = text.lastIndexOf('\n', match.index - 1) + 1;
      if (match.index === 0) start = 0;
      for (let at = text.indexOf('\n', counted); at >= 0 && at < start; at = text.indexOf('\n', at + 1)) line++;
      counted = start;
      lineEnd = text.indexOf('\n', match.index);
      if (lineEnd < 0) lineEnd = text.length;
      if (start === text.length) break; // the empty "line" after the last line feed
      const lineText = text.slice(start, lineEnd);
      const ranges = [];
      let matched = false;
      one.lastIndex = 0;
      for (let m = one.exec(lineText); m; m = one.exec(lineText)) {
        matched = true;
        if (m[0].length === 0) one.lastIndex++;
        else ranges.push(m.index, m.index + m[0].length);
      }
      whole.lastIndex = lineEnd + 1; // the next line, searched afresh
      if (!matched) continue;
      let shown = lineText;
      const kept = [];
      const from = lineText.length <= MAX_SHOWN ? 0
        : Math.max(0, Math.min((ranges[0] ?? 0) - 60, lineText.length - MAX_SHOWN));
      const lead = from > 0 ? 1 : 0; // the '…' before a cut line
      const end = lead + Math.min(MAX_SHOWN, lineText.length - from);
      if (lineText.length > MAX_SHOWN) {
        shown = (lead ? '\u2026' : '') + lineText.slice(from, from + MAX_SHOWN) +
          (from + MAX_SHOWN < lineText.length ? '\u2026' : '');
      }
      for (let k = 0; k < ranges.length; k += 2) {
        const a = Math.max(ranges[k] - from + lead, lead);
        const b = Math.min(ranges[k + 1] - from + lead, end);
        if (b > a) kept.push(a, b);
      }
      found.push([page, line, shown, kept]);
    }
  }
  return found;
}

// ---- Tab width ---------------------------------------------------------------------------------
// A source page shows a tab as wide as its code's --tab-size says, the width the tree's
// .editorconfig gives its file. A list in the top bar sets another, which every page of the site
// then takes, where the browser lets a page keep it.
function startTabWidth() {
  const code = document.querySelector('div.Code');
  const top = document.querySelector('header.Top');
  if (!code || !top) return;
  const KEY = 'lexpaint-tab-size';
  const own = code.style.getPropertyValue('--tab-size').trim() || '8';
  const valid = (value) => /^[1-9]\d?$/.test(value ?? '') && Number(value) <= 32;
  const kept = () => {
    try {
      const value = localStorage.getItem(KEY);
      return valid(value) ? value : '';
    } catch {
      return '';
    }
  };
  const keep = (value) => {
    try {
      if (value) localStorage.setItem(KEY, value);
      else localStorage.removeItem(KEY);
    } catch {
      // The choice holds for this page alone.
    }
  };
  const show = (value) => code.style.setProperty('--tab-size', value || own);

  const select = document.createElement('select');
  select.className = 'TabSize';
  select.setAttribute('aria-label', 'Tab width');
  const widths = ['', ...['2', '3', '4', '8'].filter((width) => width !== own)];
  for (const width of widths) {
    const option = document.createElement('option');
    option.value = width;
    option.textContent = `Tab ${width || own}`;
    select.append(option);
  }
  const chosen = kept();
  if (chosen && !widths.includes(chosen)) {
    const option = document.createElement('option');
    option.value = chosen;
    option.textContent = `Tab ${chosen}`;
    select.append(option);
  }
  select.value = chosen === own ? '' : chosen;
  show(chosen);
  top.append(select);
  document.addEventListener('change', (event) => {
    if (event.target !== select) return;
    keep(select.value);
    show(select.value);
  });
}

startTabWidth();

// ---- Lines typed in the search box ------------------------------------------------------------
// Why `:N` typed in the search box cannot go to line N of this page, or null where it can.
function missingLine(number) {
  if (number > 0 && document.getElementById(`L${number}`)) return null;
  const lines = document.querySelectorAll('pre a.Line').length;
  if (!lines) return `No line ${number}: this page has no lines; open a file to go to its lines`;
  return `No line ${number}: this page has ${lines} line${lines === 1 ? '' : 's'}`;
}

// ---- Search ------------------------------------------------------------------------------------
// A search box in the top bar finds files by name or path, the names the tree defines, and, on a
// source page, the page's own definitions (the empty box) and its lines (":42"). `/` focuses it;
// ?search=TEXT opens a page with its results shown. Its index lies in search/ beside this script
// (docs/search-index.md): search/files.js and search/names.js once the box is first used, then
// search/names/*.js or search/first/*.js for the names a query needs, and search/outline/*.js for
// the outline; each is a script that calls lexpaintIndex(NAME, DATA).
function startSearch(root) {
  const top = document.querySelector('header.Top');
  if (!top || !root || !SEARCH_HOLDS.includes('names')) return;
  const MAX_RESULTS = 50;
  const MAX_OUTLINE = 2000;

  // The parts of the index, each loaded once, by a <script> element, which works from file://.
  const parts = new Map();
  const arrivals = new Map();
  window.lexpaintIndex = (name, data) => {
    const arrived = arrivals.get(name);
    if (arrived) arrived(data);
  };
  const load = (name) => {
    if (!parts.has(name)) {
      parts.set(name, new Promise((resolve) => {
        arrivals.set(name, resolve);
        const script = document.createElement('script');
        script.src = new URL(`search/${name}.js`, root).href;
        script.onerror = () => resolve(null);
        document.head.append(script);
      }));
    }
    return parts.get(name);
  };

  // An href as the site writes it: every byte but letters, digits and -._~ percent-encoded.
  const encode = (name) => encodeURIComponent(name).replace(/[!'()*]/g,
    (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`);
  const decode = (text) => {
    try {
      return decodeURIComponent(text);
    } catch {
      return text;
    }
  };
  const lower = (text) => text.replace(/[A-Z]+/g, (c) => c.toLowerCase());

  let index = null; // the files and the name parts, once loaded
  const loadIndex = () => {
    index ??= Promise.all([load('files'), load('names')]).then(([files, names]) => {
      files ??= { folders: [], pages: [], outlines: [] };
      const pages = files.pages.map(([folder, name, href], number) => {
        const [folderPath, folderHref] = files.folders[folder];
        const path = folderPath ? `${folderPath}/${name}` : name;
        return {
          number, name, path, lowerName: lower(name), lowerPath: lower(path),
          href: href ?? `${folderHref ? `${folderHref}/` : ''}${encode(name)}.html`,
        };
      });
      return { pages, outlines: files.outlines, names: names ?? { kinds: [], types: [], runs: [] } };
    });
    return index;
  };

  // The box, its results and a line that says what they are.
  const box = document.createElement('div');
  box.className = 'Search';
  box.setAttribute('role', 'search');
  const input = document.createElement('input');
  Object.assign(input, { type: 'search', id: 'lexpaint-search', autocomplete: 'off', spellcheck: false });
  input.placeholder = 'Search files and names (/)';
  input.setAttribute('aria-label', 'Search files and names');
  input.setAttribute('role', 'combobox');
  input.setAttribute('aria-autocomplete', 'list');
  input.setAttribute('aria-expanded', 'false');
  input.setAttribute('aria-controls', 'lexpaint-results');
  const popup = document.createElement('div');
  popup.className = 'Results';
  popup.hidden = true;
  const list = document.createElement('div');
  list.id = 'lexpaint-results';
  list.setAttribute('role', 'listbox');
  list.setAttribute('aria-label', 'Results');
  const note = document.createElement('p');
  note.className = 'Note';
  note.setAttribute('aria-live', 'polite');
  popup.append(list, note);
  box.append(input, popup);
  top.append(box);
  top.classList.add('WithSearch');

  let options = [];
  let selected = -1;
  let shownQuery = null; // the query whose results are shown
  let openWhenShown = false; // Enter was pressed before the results of the query were shown

  const select = (k) => {
    if (selected >= 0) options[selected].setAttribute('aria-selected', 'false');
    selected = options.length ? (k + options.length) % options.length : -1;
    if (selected < 0) {
      input.removeAttribute('aria-activedescendant');
      return;
    }
    options[selected].setAttribute('aria-selected', 'true');
    input.setAttribute('aria-activedescendant', options[selected].id);
    options[selected].scrollIntoView({ block: 'nearest' });
  };
  const close = () => {
    popup.hidden = true;
    input.setAttribute('aria-expanded', 'false');
    input.removeAttribute('aria-activedescendant');
  };
  const show = (query, results, message) => {
    list.replaceChildren();
    options = results.map((result, k) => {
      const option = document.createElement('a');
      option.id = `lexpaint-result-${k}`;
      option.href = new URL(result.href, root).href;
      option.tabIndex = -1;
      option.setAttribute('role', 'option');
      option.setAttribute('aria-selected', 'false');
      const parts = [['Name', result.name], ['What', result.what], ['Where', result.where]];
      for (const [className, text] of parts) {
        const span = document.createElement('span');
        span.className = className;
        span.textContent = text;
        option.append(span);
      }
      list.append(option);
      return option;
    });
    note.textContent = message;
    delete list.dataset.state;
    popup.hidden = false;
    input.setAttribute('aria-expanded', 'true');
    selected = -1;
    select(0);
    shownQuery = query;
    list.dataset.query = query;
    if (openWhenShown) {
      openWhenShown = false;
      open();
    }
  };
  const open = () => {
    const line = /^:(\d+)$/.exec(input.value.trim());
    const missing = line && missingLine(Number(line[1]));
    if (missing) {
      show(input.value, [], missing);
    } else if (line) {
      close();
      location.hash = `#L${line[1]}`;
    } else if (selected >= 0) {
      close();
      location.assign(options[selected].href);
    }
  };

  // Files: the name itself, then names that start with the query, then paths that hold it, then
  // paths that hold its letters in order, the closer together the better.
  const spread = (query, text) => {
    let first = -1;
    let at = -1;
    for (const c of query) {
      at = text.indexOf(c, at + 1);
      if (at < 0) return null;
      if (first < 0) first = at;
    }
    return at - first;
  };
  const findFiles = (query, pages) => {
    const found = [];
    for (const page of pages) {
      let rank;
      if (page.lowerName === query) rank = 0;
      else if (page.lowerName.startsWith(query)) rank = 1;
      else if (page.lowerPath.includes(query)) rank = 2;
      else {
        const inName = spread(query, page.lowerName);
        const inPath = inName === null ? spread(query, page.lowerPath) : null;
        if (inName === null && inPath === null) continue;
        rank = 3 + (inName ?? 1e4 + inPath);
      }
      // The match first, then the shorter path; the walk's order breaks ties.
      found.push({ key: rank * 1e5 + page.path.length, match: Math.min(rank, 3), page });
    }
    found.sort((a, b) => a.key - b.key || a.page.number - b.page.number);
    return found.slice(0, MAX_RESULTS).map(({ match, page }) => ({
      match, group: 0, name: page.name, what: 'file', where: page.path, href: page.href,
    }));
  };

  // Names: as the index's words split them (docs/search-index.md).
  const isSmall = (c) => c >= 97 && c <= 122;
  const isCapital = (c) => c >= 65 && c <= 90;
  const isDigit = (c) => c >= 48 && c <= 57;
  const startsWord = (name, at) => {
    if (at === 0) return true;
    const c = name.charCodeAt(at);
    const before = name.charCodeAt(at - 1);
    if (before === 95 || before === 36) return c !== 95 && c !== 36; // '_' and '$'
    if (!isCapital(c)) return false;
    return isSmall(before) || isDigit(before) || (isCapital(before) && isSmall(name.charCodeAt(at + 1)));
  };
  const encodeKey = (query) => [...new TextEncoder().encode(lower(query))].map((byte) => {
    const c = String.fromCharCode(byte);
    return /[a-z0-9_]/.test(c) ? c : `-${byte.toString(16).padStart(2, '0')}`;
  }).join('');
  // The part that holds the names of `query`: the run of keys it falls in, or the first names of
  // those starting with it where they go on into the next run.
  const namePart = (query, runs) => {
    if (!/^[A-Za-z0-9_$\u0080-\uffff]+$/.test(query) || !runs.length) return null;
    const key = encodeKey(query);
    let next = 0;
    while (next < runs.length && runs[next] <= key) next++;
    if (next < runs.length && runs[next].startsWith(key)) return `first/${key}`;
    return `names/${runs[next - 1] || '-'}`;
  };
  // A part's entries, each with its lowercase name and where its words start, worked out once.
  const prepared = new Map();
  const prepare = (part, entries, names) => {
    if (!prepared.has(part)) {
      prepared.set(part, (entries ?? []).map((entry) => {
        const [name, kind] = entry;
        const starts = [];
        for (let at = 1; at < name.length; at++) if (startsWord(name, at)) starts.push(at);
        return { name, lowerName: lower(name), starts, kind, type: names.types.includes(kind) ? 0 : 1, entry };
      }));
    }
    return prepared.get(part);
  };
  const findNames = (query, entries, names, pages) => {
    const found = [];
    for (const item of entries) {
      const { lowerName } = item;
      let match = -1;
      if (lowerName === query) match = 0;
      else if (lowerName.startsWith(query)) match = 1;
      else if (item.starts.some((at) => lowerName.startsWith(query, at))) match = 2;
      if (match >= 0) found.push({ match, item });
    }
    found.sort((a, b) => a.match - b.match || a.item.name.length - b.item.name.length ||
      (a.item.lowerName < b.item.lowerName ? -1 : a.item.lowerName > b.item.lowerName ? 1 : 0) ||
      a.item.type - b.item.type || (a.item.name < b.item.name ? -1 : 1));
    return found.slice(0, MAX_RESULTS).map(({ match, item: { name, kind, entry } }) => {
      const what = names.kinds[kind] ?? '';
      if (typeof entry[2] === 'string') {
        return { match, group: 1, name, what, where: `${entry[3]} definitions`, href: entry[2] };
      }
      const page = pages[entry[2]];
      const count = entry[4] ? `, 1 of ${entry[4]} definitions` : '';
      return {
        match, group: 1, name, what, where: `${page ? page.path : '?'}:${entry[3]}${count}`,
        href: `${page ? page.href : ''}#L${entry[3]}`,
      };
    });
  };

  // The page's own definitions, in line order.
  const thisPage = (pages) => {
    const here = decode(location.pathname);
    const base = decode(new URL(root).pathname);
    if (!here.startsWith(base)) return null;
    const path = here.slice(base.length);
    return pages.find((page) => decode(page.href) === path) ?? null;
  };
  const outline = async () => {
    const { pages, outlines, names } = await loadIndex();
    const page = document.body.classList.contains('Source') ? thisPage(pages) : null;
    if (!page) return null;
    let chunk = 0;
    while (chunk + 1 < outlines.length && outlines[chunk + 1] <= page.number) chunk++;
    const data = outlines.length ? await load(`outline/${outlines[chunk]}`) : null;
    const flat = data?.[page.number - outlines[chunk]] ?? [];
    const results = [];
    for (let k = 0; k < flat.length && results.length < MAX_OUTLINE; k += 3) {
      const [name, kind, line] = flat.slice(k, k + 3);
      results.push({ name, what: names.kinds[kind] ?? '', where: `line ${line}`, href: `${page.href}#L${line}` });
    }
    const more = flat.length / 3 > results.length ? ` (the first ${results.length})` : '';
    return { results, message: results.length ? `Definitions of this page${more}` : 'This page defines no name' };
  };

  let latest = 0; // the number of the latest query, whose results alone are shown

  // ---- The text ----
  // A query searches the text when it cannot be a name or a path (a space, "--", or a character
  // that names and paths do not hold), when it starts with "/" (a regular expression), when it
  // holds path:PREFIX, or when a toggle under the box asks for it. Literal text by default, and
  // case-insensitive unless it holds a capital. The index is search/text/ (docs/search-index.md):
  // text/index first, then the posting parts of the query's trigrams, then only the parts of text
  // that every one of those lists, in page order, a few at a time; the lines are matched in a
  // worker, which is cut off if a pattern runs too long.
  const hasText = SEARCH_HOLDS.includes('text');
  const MAX_SHOWN = 200; // results shown at once; "Show more" shows as many again
  const IN_FLIGHT = 8; // parts of text loaded at once
  const MAX_TRIGRAMS = 12;
  const TYPING_PAUSE = 100;
  const RENDER_BATCH = 50; // results added to the page at once // ms without a keystroke before a text search starts
  const TIMEOUT = 2500; // ms a part may take in the worker before the pattern is cut off
  const toggles = {};
  const toggleBar = document.createElement('div');
  toggleBar.className = 'Toggles';
  // Each is pressed by a click or, in the box, by Alt and its letter; Tab passes them over.
  const TOGGLE_KEYS = { t: 'text', c: 'case', w: 'word', r: 'regex', x: 'context' };
  for (const [key, label, title] of [['text', 'Text', 'Search the text (Alt+T)'], ['case', 'Case', 'Match case (Alt+C)'],
    ['word', 'Word', 'Match whole words (Alt+W)'], ['regex', 'Regex', 'A regular expression, or start with / (Alt+R)'],
    ['context', 'Context', 'Show two lines around each match (Alt+X)']]) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.title = title;
    button.tabIndex = -1;
    button.setAttribute('aria-keyshortcuts', `Alt+${Object.keys(TOGGLE_KEYS).find((k) => TOGGLE_KEYS[k] === key).toUpperCase()}`);
    button.setAttribute('aria-pressed', 'false');
    button.dataset.toggle = key;
    button.addEventListener('mousedown', (event) => event.preventDefault()); // the box keeps focus
    button.addEventListener('click', () => {
      const on = button.getAttribute('aria-pressed') !== 'true';
      button.setAttribute('aria-pressed', String(on));
      if (key === 'context') list.classList.toggle('WithContext', on);
      else run();
      input.focus();
    });
    toggles[key] = button;
    toggleBar.append(button);
  }
  const pressed = (key) => toggles[key].getAttribute('aria-pressed') === 'true';
  if (hasText) {
    popup.prepend(toggleBar);
    input.placeholder = 'Search files, names and text (/)';
    input.setAttribute('aria-label', 'Search files, names and text');
  }
  const more = document.createElement('button');
  more.type = 'button';
  more.className = 'More';
  more.textContent = 'Show more';
  more.hidden = true;
  popup.append(more);

  // The query: path:PREFIX words taken out, then the text, a pattern after "/".
  const escapeRegExp = (text) => text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
  const parseText = (value) => {
    const paths = [];
    const rest = value.replace(/(^|\s)path:(\S+)/g, (_, space, path) => {
      paths.push(path);
      return space;
    }).trim();
    const regex = pressed('regex') || (rest.startsWith('/') && rest.length > 1);
    const body = rest.startsWith('/') && !pressed('regex') ? rest.slice(1) : rest;
    const capital = /[A-Z]/.test(regex ? body.replace(/\\./g, '') : body);
    const caseSensitive = pressed('case') || capital;
    let source = regex ? body : escapeRegExp(body);
    if (pressed('word')) source = `(?<![A-Za-z0-9_])(?:${source})(?![A-Za-z0-9_])`;
    return { paths, body, regex, source, flags: caseSensitive ? '' : 'i', caseSensitive };
  };
  const isText = (value) => {
    if (!hasText) return false;
    if (pressed('text') || pressed('regex') || pressed('word') || pressed('case')) return true;
    const text = value.trim();
    return /(^|\s)path:\S/.test(text) || /^\/./.test(text) || /\s|--|[^A-Za-z0-9_$.\/+~\-\u0080-\uffff]/.test(text);
  };

  // The literal runs that every match of a pattern holds: none where it has an alternative at its
  // top level; a group, a class, an escape of a class and what a quantifier may leave out end a
  // run.
  const requiredRuns = (source) => {
    const runs = [];
    let run = '';
    let depth = 0;
    const end = () => {
      if (run.length) runs.push(run);
      run = '';
    };
    for (let k = 0; k < source.length; k++) {
      const c = source[k];
      if (c === '\\') {
        const next = source[k + 1] ?? '';
        k++;
        if (depth) continue;
        if (/[dDwWsSbBpPuxck0-9nrtfv]/.test(next)) end();
        else run += next;
      } else if (c === '[') {
        for (k++; k < source.length && source[k] !== ']'; k++) if (source[k] === '\\') k++;
        if (!depth) end();
      } else if (c === '(') {
        depth++;
        if (depth === 1) end();
      } else if (c === ')') {
        depth = Math.max(0, depth - 1);
      } else if (c === '|') {
        if (!depth) return [];
      } else if (depth) {
        continue;
      } else if (c === '*' || c === '?' || (c === '{' && /^\{0[,}]/.test(source.slice(k)))) {
        run = run.slice(0, -1);
        end();
        if (c === '{') k = Math.max(k, source.indexOf('}', k));
      } else if (c === '+' || c === '{') {
        end();
        if (c === '{') k = Math.max(k, source.indexOf('}', k));
      } else if (c === '.' || c === '^' || c === '$') {
        end();
      } else {
        run += c;
      }
      // A quantifier after a character leaves it out of the run it ended.
    }
    end();
    return runs.filter((r) => r.length >= 3);
  };
  // The trigrams of a literal run, as the index writes them (six hexadecimal digits of bytes, ASCII
  // letters lowercased); without case, those with bytes past ASCII are left out, as the search
  // folds their case and the index does not.
  const trigramsOf = (run, caseSensitive) => {
    const bytes = new TextEncoder().encode(run);
    const keys = [];
    for (let k = 0; k + 2 < bytes.length; k++) {
      const three = [bytes[k], bytes[k + 1], bytes[k + 2]];
      if (three.includes(10) || (!caseSensitive && three.some((b) => b >= 128))) continue;
      keys.push(three.map((b) => (b >= 65 && b <= 90 ? b + 32 : b).toString(16).padStart(2, '0')).join(''));
    }
    return keys;
  };
  // At most MAX_TRIGRAMS of them, spread along the query, the first and the last among them.
  const chooseTrigrams = (keys) => {
    const unique = [...new Set(keys)];
    if (unique.length <= MAX_TRIGRAMS) return unique;
    const chosen = new Set();
    for (let k = 0; k < MAX_TRIGRAMS; k++) chosen.add(unique[Math.round((k * (unique.length - 1)) / (MAX_TRIGRAMS - 1))]);
    return [...chosen];
  };
  const DIGITS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  const digitValue = new Int8Array(128).fill(-1);
  for (let k = 0; k < DIGITS.length; k++) digitValue[DIGITS.charCodeAt(k)] = k;
  const readPostings = (text) => {
    const numbers = [];
    let value = 0;
    let last = -1;
    for (let k = 0; k < text.length; k++) {
      const digit = digitValue[text.charCodeAt(k)];
      value = value * 32 + (digit & 31);
      if (digit < 32) {
        last += value + 1;
        numbers.push(last);
        value = 0;
      }
    }
    return numbers;
  };
  const intersect = (a, b) => {
    const out = [];
    for (let i = 0, j = 0; i < a.length && j < b.length;) {
      if (a[i] < b[j]) i++;
      else if (a[i] > b[j]) j++;
      else {
        out.push(a[i]);
        i++;
        j++;
      }
    }
    return out;
  };
  // The docs that may hold a match: those that every chosen trigram lists, or every doc.
  const candidates = async (meta, keys) => {
    let docs = null;
    const parts = await Promise.all(keys.map((key) => {
      let run = -1;
      for (let lo = 0, hi = meta.runs.length - 1; lo <= hi;) {
        const mid = (lo + hi) >> 1;
        if (meta.runs[mid] <= key) {
          run = mid;
          lo = mid + 1;
        } else hi = mid - 1;
      }
      return run < 0 ? null : load(`text/t/${meta.runs[run]}`);
    }));
    const lists = keys.map((key, k) => readPostings(parts[k]?.[key] ?? '')).sort((a, b) => a.length - b.length);
    for (const list of lists) docs = docs ? intersect(docs, list) : list;
    return docs ?? meta.docs.map((_, k) => k);
  };

  // The worker that matches lines, made from matchLines's own source; null where none can be.
  let worker;
  let workerCalls = 0;
  const waiting = new Map();
  const newWorker = () => {
    try {
      const code = `${matchLines}\nonmessage = (e) => postMessage({ id: e.data.id, found: matchLines(e.data.matcher, e.data.entries) });`;
      const made = new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
      made.onmessage = ({ data }) => {
        const done = waiting.get(data.id);
        waiting.delete(data.id);
        done?.(data.found);
      };
      return made;
    } catch {
      return null;
    }
  };
  // The matches of a part of text, or 'timeout' where the worker took too long on it. The worker
  // is handed one part at a time, so that a part's time runs from when the worker starts on it.
  const queue = [];
  let busy = false;
  const next = () => {
    if (busy || !queue.length) return;
    const { matcher, entries, resolve } = queue.shift();
    if (worker === undefined) worker = newWorker();
    if (!worker) {
      resolve(matchLines(matcher, entries));
      next();
      return;
    }
    busy = true;
    const id = ++workerCalls;
    const timer = setTimeout(() => {
      waiting.delete(id);
      worker.terminate();
      worker = undefined;
      busy = false;
      resolve('timeout');
      next();
    }, TIMEOUT);
    waiting.set(id, (found) => {
      clearTimeout(timer);
      busy = false;
      resolve(found);
      next();
    });
    worker.postMessage({ id, matcher, entries });
  };
  const matchPart = (matcher, entries) => new Promise((resolve) => {
    queue.push({ matcher, entries, resolve });
    next();
  });
  const dropQueue = () => {
    for (const { resolve } of queue.splice(0)) resolve([]);
  };

  // The results, by file: a group for each file, an option for each line, with the match marked.
  let textSearch = null; // the search whose results are shown: what "Show more" goes on with
  const splitLines = new WeakMap(); // an entry's lines, split once
  const contextLines = (entry, line, count) => {
    const [, firstLine, text] = entry;
    if (!splitLines.has(entry)) splitLines.set(entry, text.split('\n'));
    const lines = splitLines.get(entry);
    const at = line - firstLine;
    return [lines.slice(Math.max(0, at - count), at), lines.slice(at + 1, at + 1 + count)];
  };
  // A match that a narrow row would hide past its end is scrolled into the row's view: the row's
  // layout is read once for the whole batch, after every row is in.
  const revealMatches = (rows) => {
    for (const text of rows) {
      const mark = text.querySelector('mark');
      if (!mark) continue;
      const x = mark.offsetLeft - text.offsetLeft;
      if (x + mark.offsetWidth > text.clientWidth) text.scrollLeft = Math.max(0, x - 24);
    }
  };
  const appendText = (search, found) => {
    const rows = [];
    for (const [page, line, shown, ranges, entry] of found) {
      const info = search.pages[page];
      if (!info) continue;
      if (search.lastPage !== page) {
        search.lastPage = page;
        const group = document.createElement('div');
        group.setAttribute('role', 'group');
        group.className = 'File';
        const head = document.createElement('div');
        head.className = 'FileName';
        head.id = `lexpaint-file-${++search.groups}`;
        head.textContent = info.path;
        group.setAttribute('aria-labelledby', head.id);
        group.append(head);
        list.append(group);
        search.group = group;
        search.files++;
      }
      const option = document.createElement('a');
      option.id = `lexpaint-result-${options.length}`;
      const mark = new URLSearchParams({ mark: search.matcher.source, flags: search.matcher.flags });
      option.href = new URL(`${info.href}?${mark}#L${line}`, root).href;
      option.tabIndex = -1;
      option.className = 'Hit';
      option.setAttribute('role', 'option');
      option.setAttribute('aria-selected', 'false');
      const number = document.createElement('span');
      number.className = 'Where';
      number.textContent = String(line);
      const text = document.createElement('span');
      text.className = 'Text';
      let at = 0;
      for (let k = 0; k < ranges.length; k += 2) {
        text.append(shown.slice(at, ranges[k]));
        const marked = document.createElement('mark');
        marked.textContent = shown.slice(ranges[k], ranges[k + 1]);
        text.append(marked);
        at = ranges[k + 1];
      }
      text.append(shown.slice(at));
      const [before, after] = contextLines(entry, line, 2);
      const around = (lines, className) => {
        const span = document.createElement('span');
        span.className = `Context ${className}`;
        span.textContent = lines.map((l) => (l.length > 240 ? `${l.slice(0, 240)}\u2026` : l)).join('\n');
        return span;
      };
      option.append(number, around(before, 'Before'), text, around(after, 'After'));
      search.group.append(option);
      options.push(option);
      rows.push(text);
      search.shown++;
    }
    revealMatches(rows);
    if (selected < 0 && options.length) select(0);
  };
  const noteText = (search, state) => {
    const counted = `${search.shown} ${search.shown === 1 ? 'line' : 'lines'} in ${search.files} ${search.files === 1 ? 'file' : 'files'}`;
    if (state === 'searching') note.textContent = `${counted}, searching\u2026 (${search.next} of ${search.docs.length} parts)`;
    else if (state === 'more') note.textContent = `The first ${counted}`;
    else if (state === 'timeout') note.textContent = `${counted}; the pattern took too long on a part of the text and was stopped (it may backtrack without end)`;
    else note.textContent = search.shown ? counted : 'No line matches';
    list.dataset.state = state;
    more.hidden = state !== 'more';
  };

  // Goes on with a search until `search.limit` lines are shown or every candidate is matched.
  // Parts are loaded IN_FLIGHT at a time and each handed to the worker once loaded; their results
  // are shown in page order.
  const goOn = async (search) => {
    const live = () => textSearch === search && search.number === latest;
    noteText(search, 'searching');
    while (live()) {
      while (search.pending.length && search.shown < search.limit) {
        // A batch at a time, each in a task of its own, so that none is long.
        const room = Math.min(search.limit - search.shown, RENDER_BATCH);
        appendText(search, search.pending.splice(0, room));
        if (search.pending.length && search.shown < search.limit) {
          await new Promise((done) => setTimeout(done, 0));
          if (!live()) return;
        }
      }
      if (search.shown >= search.limit) {
        noteText(search, search.pending.length || search.next < search.docs.length ? 'more' : 'done');
        return;
      }
      while (search.loading.length < IN_FLIGHT && search.queued < search.docs.length) {
        const doc = search.docs[search.queued++];
        search.loading.push(load(TextDocName(doc)).then((entries) => {
          const kept = (entries ?? []).filter(([page]) => !search.filter || search.filter(page));
          if (!kept.length || !live()) return [kept, []];
          return matchPart(search.matcher, kept).then((found) => [kept, found]);
        }));
      }
      if (!search.loading.length) break;
      const [kept, found] = await search.loading.shift();
      search.next++;
      if (!live()) return;
      if (found === 'timeout') {
        dropQueue();
        noteText(search, 'timeout');
        return;
      }
      for (const hit of found) hit.push(kept.find(([page, first]) => page === hit[0] && first <= hit[1])); // its entry, for context
      search.pending.push(...found);
      noteText(search, 'searching');
    }
    if (live()) noteText(search, 'done');
  };
  const TextDocName = (doc) => `text/d/${doc}`;
  more.addEventListener('mousedown', (event) => event.preventDefault());
  more.addEventListener('click', () => {
    if (!textSearch) return;
    textSearch.limit += MAX_SHOWN;
    goOn(textSearch);
    input.focus();
  });

  const runText = async (number, value) => {
    // Typing goes on: only the query typed last loads the parts of its trigrams and text.
    loadIndex();
    load('text/index');
    dropQueue();
    await new Promise((done) => setTimeout(done, TYPING_PAUSE));
    if (number !== latest) return;
    const query = parseText(value);
    const begin = (message) => {
      textSearch = null;
      show(value, [], message);
      list.dataset.state = 'done';
    };
    if (!query.body) return begin(query.paths.length ? 'Type the text to find in those paths' : 'Type the text to find');
    try {
      new RegExp(query.source, query.flags);
    } catch (error) {
      return begin(`Invalid pattern: ${error.message}`);
    }
    const [{ pages }, meta] = await Promise.all([loadIndex(), load('text/index')]);
    if (number !== latest) return;
    if (!meta) return begin('This site has no index of its text');
    const runs = query.regex ? requiredRuns(query.body) : [query.body];
    const keys = chooseTrigrams(runs.flatMap((run) => trigramsOf(run, query.caseSensitive)));
    let docs = await candidates(meta, keys);
    if (number !== latest) return;
    let filter = null;
    if (query.paths.length) {
      filter = (page) => query.paths.some((path) => pages[page]?.path.includes(path));
      docs = docs.filter((doc) => {
        const first = meta.docs[doc];
        const last = doc + 1 < meta.docs.length ? Math.max(first, meta.docs[doc + 1] - 1) : meta.pages - 1;
        for (let page = first; page <= last; page++) if (filter(page)) return true;
        return false;
      });
    }
    begin('');
    list.dataset.state = 'searching';
    textSearch = {
      number, matcher: { source: query.source, flags: query.flags }, pages, docs, filter, next: 0, queued: 0,
      loading: [], pending: [], limit: MAX_SHOWN, shown: 0, files: 0, groups: 0, lastPage: -1, group: null,
    };
    await goOn(textSearch);
  };

  const run = async () => {
    const number = ++latest;
    const text = input.value.trim();
    textSearch = null;
    more.hidden = true;
    list.classList.toggle('WithContext', pressed('context'));
    let found;
    if (text !== '' && !/^:\d*$/.test(text) && isText(input.value)) {
      await runText(number, input.value);
      return;
    }
    if (text === '') {
      found = await outline();
      if (!found) {
        if (number === latest) close();
        return;
      }
    } else if (/^:\d*$/.test(text)) {
      const typed = text.slice(1);
      const message = typed ? missingLine(Number(typed)) ?? `Enter goes to line ${typed}` : 'Type a line number';
      found = { results: [], message };
    } else {
      const query = lower(text);
      const { pages, names } = await loadIndex();
      const part = namePart(text, names.runs);
      const entries = part ? prepare(part, await load(part), names) : [];
      const results = [...findFiles(query, pages), ...findNames(query, entries, names, pages)];
      results.sort((a, b) => a.match - b.match || a.group - b.group);
      // Where no file or name matches, the text, if the query is long enough to narrow it.
      if (!results.length && hasText && text.length >= 3) {
        if (number === latest) await runText(number, input.value);
        return;
      }
      found = { results: results.slice(0, MAX_RESULTS), message: hasText ? (results.length ? 'Alt+T or Text searches the text' : 'No file or name matches') : (results.length ? '' : 'No file or name matches') };
    }
    if (number === latest) show(input.value, found.results, found.message);
  };

  document.addEventListener('keydown', (event) => {
    if (event.target === input) {
      const toggle = hasText && event.altKey && !event.ctrlKey && !event.metaKey ? TOGGLE_KEYS[event.key.toLowerCase()] : null;
      if (toggle) {
        event.preventDefault();
        toggles[toggle].click();
      } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        if (popup.hidden) run();
        else select(selected + (event.key === 'ArrowDown' ? 1 : -1));
      } else if (event.key === 'Enter') {
        event.preventDefault();
        if (shownQuery === input.value || /^:\d+$/.test(input.value.trim())) open();
        else openWhenShown = true;
      } else if (event.key === 'Escape') {
        event.preventDefault();
        if (popup.hidden) input.blur();
        close();
      }
      return;
    }
    const typing = event.target instanceof Element &&
      event.target.closest('input, textarea, select, [contenteditable]:not([contenteditable="false"])');
    if (event.key !== '/' || typing || event.ctrlKey || event.metaKey || event.altKey) return;
    event.preventDefault();
    input.focus();
    input.select();
  });
  document.addEventListener('input', (event) => {
    if (event.target !== input) return;
    shownQuery = null;
    run();
  });
  document.addEventListener('focusin', (event) => {
    if (event.target === input && popup.hidden) run();
  });
  document.addEventListener('focusout', (event) => {
    if (box.contains(event.target) && !box.contains(event.relatedTarget)) close();
  });
  document.addEventListener('click', (event) => {
    if (!popup.hidden && event.target instanceof Node && !box.contains(event.target)) close();
    if (event.target instanceof Element && event.target.closest('#lexpaint-results a')) close();
  });

  const asked = new URLSearchParams(location.search).get('search');
  if (asked !== null) {
    input.value = asked;
    input.focus();
  }
}

startSearch(document.currentScript ? new URL('.', document.currentScript.src) : null);
