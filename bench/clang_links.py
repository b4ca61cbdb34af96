#!/usr/bin/python3
"""Measures a lexpaint site's name links against what clang says each name means.

    /usr/bin/python3 bench/clang_links.py TREE COMPILE_COMMANDS SITE [options]

TREE is a source tree, COMPILE_COMMANDS its compile_commands.json (made, for instance, by
`cmake -DCMAKE_EXPORT_COMPILE_COMMANDS=ON` without building), and SITE the site that
`lexpaint --tree TREE SITE` wrote. bench/clang_links.sh makes both and runs this.

The compiler's side. libclang parses each chosen translation unit with the flags of its compile
command. Every file of TREE that a parsed unit reads (the unit itself and each file it includes,
directly or not) is split into tokens, and each identifier token is annotated with the cursor clang
gives it. What the identifier names is that cursor's referenced declaration: its definition where
the parsed units hold one, else its declarations. Every definition seen in any unit counts,
so that a call in one file is answered with the body in another. A file read by several units
is judged as the first unit, in the order below, reads it. Answers fall into these kinds:
function, method (constructors count as their class too), type, macro, enumerator, field (static
data members too), variable, namespace; "local" (parameters, local variables, template
parameters, labels: lexpaint means not to link these, so only a link elsewhere than its own
declaration's line counts, as wrong); "outside" (names whose every declaration lies outside TREE,
such as size_t or printf: any link is wrong); and no answer (a token in a skipped #if branch, a
macro's body, an #ifdef), where a link is counted as unjudged.

The site's side. Each page's identifiers are read in order with their hrefs and placed at the
column of the source line they stand at, so tabs, which pages widen, and multibyte text do not
matter. A link is straight (PAGE.html#Lnn), to a list (names/...#SECTION, whose rows give file and
line), or to the uses of a name (uses/...), which is what a definition itself links to.

Each identifier is then: right straight (to a line clang names), right through a list (the
list holds such a line), right as a uses link (at a definition or, where the tree defines the
entity nowhere, at a declaration clang names), wrong (any other link), or missing (clang names a
place in TREE, the page links nowhere). Per kind it prints precision (right / links judged),
recall (right / references clang resolves into TREE, locals and names outside left out),
the straight share of the right (no list page in between; a uses link counts as straight), and
examples of each fault; then the causes of wrong and missing links, ranked, each with the names
that make most of it.

Options:
  --max-units N     parse at most N units for the tokens (default 200): the units sorted by the
                    SHA-1 of their path from TREE, first N; the rest are parsed for their
                    definitions alone, their function bodies skipped (--no-definition-pass: not)
  --truth FILE      keep clang's answers in FILE (a pickle) and read them from there when it
                    exists, so that a new site of the same tree is measured without parsing again
  --validate        also measure with every link moved one line down (precision must collapse),
                    and with clang's own answers put in place of the page's links (must be 100%)
  --examples N      examples of each fault per kind (default 3)

Needs python3-clang-14 (apt-get install python3-clang-14), whose module Debian installs for its
own /usr/bin/python3, and libclang1-14.
"""

import argparse
import collections
import ctypes
import hashlib
import html
import json
import os
import pickle
import re
import shlex
import sys
import time
from urllib.parse import unquote

import clang.cindex as ci

LIBCLANG = '/usr/lib/x86_64-linux-gnu/libclang-14.so.1'

KINDS = ('function', 'method', 'type', 'macro', 'enumerator', 'field', 'variable', 'namespace')
K = ci.CursorKind
FUNCTION_CURSORS = {K.FUNCTION_DECL, K.FUNCTION_TEMPLATE}
METHOD_CURSORS = {K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.CONVERSION_FUNCTION}
TYPE_CURSORS = {K.STRUCT_DECL, K.UNION_DECL, K.CLASS_DECL, K.ENUM_DECL, K.TYPEDEF_DECL,
                K.TYPE_ALIAS_DECL, K.TYPE_ALIAS_TEMPLATE_DECL, K.CLASS_TEMPLATE,
                K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
CLASS_CURSORS = {K.STRUCT_DECL, K.UNION_DECL, K.CLASS_DECL, K.CLASS_TEMPLATE,
                 K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
LOCAL_CURSORS = {K.PARM_DECL, K.TEMPLATE_TYPE_PARAMETER, K.TEMPLATE_NON_TYPE_PARAMETER,
                 K.TEMPLATE_TEMPLATE_PARAMETER, K.LABEL_STMT}
SCOPE_CURSORS = {K.NAMESPACE, K.LINKAGE_SPEC, K.UNEXPOSED_DECL} | CLASS_CURSORS
FUNCTION_SCOPES = FUNCTION_CURSORS | METHOD_CURSORS | {K.LAMBDA_EXPR, K.BLOCK_EXPR}


# ---------------------------------------------------------------------------------------------
# The compiler's side


class Unit:
    """One translation unit of compile_commands.json: its file, folder and arguments for clang."""

    def __init__(self, entry):
        self.directory = entry['directory']
        self.file = os.path.realpath(os.path.join(self.directory, entry['file']))
        words = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
        self.args = compiler_arguments(words[1:], entry['file'])


def compiler_arguments(words, source):
    """The arguments of a compile command without the output, the source and -c."""
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ('-o', '-MF', '-MT', '-MQ'):
            skip = True
        elif word not in ('-c', source) and not word.startswith(('-o', '-MD', '-MMD')):
            kept.append(word)
    return kept


def read_units(path, root):
    """The units of compile_commands.json whose file lies in root, the first command of each."""
    units, seen = [], set()
    with open(path) as f:
        for entry in json.load(f):
            unit = Unit(entry)
            if unit.file in seen or not unit.file.startswith(root + os.sep):
                continue
            seen.add(unit.file)
            units.append(unit)
    return units


def choose_units(units, root, limit):
    """The units to read tokens from (the first `limit` by SHA-1 of their path from root), and
    the rest."""
    def digest(unit):
        return hashlib.sha1(os.path.relpath(unit.file, root).encode()).hexdigest()
    ordered = sorted(units, key=digest)
    return ordered[:limit], ordered[limit:]


class Entity:
    """What clang says a name means: its kind, name, and the lines of its definitions and its
    declarations in the tree (file from the root, line of the name)."""

    __slots__ = ('kind', 'name', 'definitions', 'declarations', 'extra')

    def __init__(self, kind, name):
        self.kind, self.name = kind, name
        self.definitions, self.declarations = set(), set()
        self.extra = set()  # further right places: a constructor's class


class Truth:
    """Clang's answer for every identifier of the files it read: by (file, line, column), the key
    of an entity or None (no answer), and the entities by key."""

    def __init__(self):
        self.occurrences = {}  # (rel, line, column) -> (name, key or None, declares)
        self.entities = {}
        self.files = set()
        self.walked = set()  # files walked for their definitions
        self.units_read, self.units_failed, self.units_defined = [], [], 0
        self.annotation_faults = collections.Counter()
        self.annotation_examples = []

    def entity(self, key, kind, name):
        found = self.entities.get(key)
        if found is None:
            found = self.entities[key] = Entity(kind, name)
        return found

    def index_lines(self):
        """Sorts the answers by file and by line, for the lookups below."""
        self.occurrences_by_file = collections.defaultdict(dict)
        self.by_line = collections.defaultdict(list)
        self.declared = set()
        for (rel, line, column), value in self.occurrences.items():
            self.occurrences_by_file[rel][(line, column)] = value
            self.by_line[(rel, line)].append(((line, column), value))
            if value[2]:
                self.declared.add((rel, line, value[0]))

    def occurrences_by_line(self, rel, line):
        return self.by_line.get((rel, line), ())

    def spelled_at_any(self, places, name):
        """Whether a declaration of `name` is spelled on one of the places' lines."""
        return any((rel, line, name) in self.declared for rel, line in places)

    def outside(self, name):
        """The key of a name declared only outside the tree."""
        key = 'outside:' + name
        self.entity(key, 'outside', name)
        return key

    def right_places(self, key):
        """The places a link may lead to: the definitions, or where the tree holds none, the
        declarations; a constructor's class too."""
        entity = self.entities[key]
        places = set(entity.definitions or entity.declarations)
        for other in entity.extra:
            if other in self.entities:
                places |= self.entities[other].definitions or self.entities[other].declarations
        return places


class Reader:
    """Parses units with libclang and fills a Truth."""

    def __init__(self, root, truth):
        ci.Config.set_library_file(LIBCLANG)
        self.lib = ci.conf.lib
        for name in ('clang_Location_isFromMainFile', 'clang_Location_isInSystemHeader'):
            getattr(self.lib, name).argtypes = [ci.SourceLocation]
            getattr(self.lib, name).restype = ctypes.c_int
        self.index = ci.Index.create()
        self.root = root
        self.truth = truth
        self.paths = {}
        self.keys = {}

    def relative(self, name):
        """The path of a file from the tree's root, or None if it lies outside."""
        if name is None:
            return None
        found = self.paths.get(name, False)
        if found is False:
            full = os.path.realpath(name)
            found = os.path.relpath(full, self.root) if full.startswith(self.root + os.sep) else None
            self.paths[name] = found
        return found

    def place(self, cursor):
        """(file from the root, line) of where a cursor's name is written, or None outside the
        tree."""
        name, line, _ = file_location(cursor.location)
        rel = self.relative(name)
        return (rel, line) if rel else None

    def parse(self, unit, options):
        os.chdir(unit.directory)
        self.paths = {}  # file names may be relative to the unit's folder
        try:
            tu = self.index.parse(unit.file, args=unit.args, options=options)
        except ci.TranslationUnitLoadError:
            return None, ['cannot be parsed']
        fatal = [d.spelling for d in tu.diagnostics if d.severity >= ci.Diagnostic.Fatal]
        return tu, fatal

    def read_tokens_of(self, unit):
        """Parses a unit and records the answer for every identifier of each tree file it reads
        that no unit read before."""
        tu, fatal = self.parse(unit, ci.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD)
        if tu is None or fatal:
            self.truth.units_failed.append((os.path.relpath(unit.file, self.root), fatal[:1]))
            return
        self.truth.units_read.append(os.path.relpath(unit.file, self.root))
        self.keys = {}
        self.record_definitions(tu, unit)
        files = [tu.get_file(unit.file)] + [i.include for i in tu.get_includes()]
        for file in files:
            rel = self.relative(file.name)
            if rel is None or rel in self.truth.files:
                continue
            self.truth.files.add(rel)
            self.record_file(tu, file, rel)

    def record_file(self, tu, file, rel):
        lib = self.lib
        try:
            size = os.path.getsize(file.name)
        except OSError:
            return
        extent = lib.clang_getRange(lib.clang_getLocationForOffset(tu, file, 0),
                                    lib.clang_getLocationForOffset(tu, file, size))
        tokens = ctypes.POINTER(ci.Token)()
        count = ctypes.c_uint()
        lib.clang_tokenize(tu, extent, ctypes.byref(tokens), ctypes.byref(count))
        count = count.value
        if count == 0:
            return
        cursors = (ci.Cursor * count)()
        lib.clang_annotateTokens(tu, tokens, count, cursors)
        identifier = ci.TokenKind.IDENTIFIER
        for i in range(count):
            token = tokens[i]
            token._tu = tu
            if token.kind != identifier:
                continue
            location = token.location
            cursor = cursors[i]
            cursor._tu = tu
            name = token.spelling
            key, declares = self.answer(cursor, name, location)
            self.truth.occurrences[(rel, location.line, location.column)] = (name, key, declares)
        lib.clang_disposeTokens(tu, tokens, count)

    def answer(self, cursor, name, location):
        """The key of what an identifier names, or None, and whether it is that entity's own
        declaration."""
        kind = cursor.kind
        if kind == K.MACRO_DEFINITION:
            if not same_place(cursor.location, location):
                return None, False  # a parameter or a word of the macro's body
            return self.macro_key(cursor, True), True
        if kind == K.MACRO_INSTANTIATION:
            if not same_place(cursor.location, location):
                return None, False
            target = cursor.referenced
            if target is None:  # a macro of the compiler or of the command line
                return self.truth.outside(name), False
            return self.macro_key(target, False), False
        if kind == K.USING_DECLARATION and same_place(cursor.location, location):
            target = cursor.referenced  # the declarations it brings in
            return (self.overload_key(target, name) if target is not None else None), False
        if kind == K.DESTRUCTOR and same_place(cursor.location, location, -1):
            return self.declaration_key(cursor, True), True  # the name after '~'
        if kind.is_declaration():
            if not same_place(cursor.location, location):
                self.note('a declaration away from its name', name, location, cursor)
                return None, False
            return self.declaration_key(cursor, True), True
        target = cursor.referenced
        if target is None or target.kind.is_invalid():
            return None, False
        if target.kind == K.USING_DECLARATION:  # what the using-declaration brings in
            target = target.referenced
            if target is None:
                return None, False
        if kind == K.OVERLOADED_DECL_REF or target.kind == K.OVERLOADED_DECL_REF:
            return self.overload_key(target, name), False
        if same_place(target.location, location):
            return self.truth.outside(name), False  # a builtin declared where it is first used
        if not names_match(target, name):
            self.note('a reference to a name spelled otherwise', name, location, target)
            return None, False
        return self.declaration_key(target, False), False

    def note(self, what, name, location, cursor):
        """Counts an identifier left without an answer, keeping a few examples."""
        faults = self.truth.annotation_faults
        faults[what] += 1
        if faults[what] <= 3:
            self.truth.annotation_examples.append((what, '%s:%d:%d %s: cursor %s %s' % (
                self.relative(location.file.name), location.line, location.column, name,
                cursor.kind.name, cursor.spelling)))

    def macro_key(self, cursor, is_definition):
        key = 'macro:' + (cursor.get_usr() or str(cursor.location))
        place = self.place(cursor)
        if place is None:
            return self.truth.outside(cursor.spelling)
        entity = self.truth.entity(key, 'macro', cursor.spelling)
        entity.definitions.add(place)
        return key

    def overload_key(self, cursor, name):
        """A name that stands for several overloads (in a template): right at any of them."""
        count = self.lib.clang_getNumOverloadedDecls(cursor)
        keys = [self.declaration_key(self.lib.clang_getOverloadedDecl(cursor, i), False)
                for i in range(count)]
        inside = sorted(k for k in keys if not k.startswith('outside:'))
        if not inside:
            return self.truth.outside(name)
        key = 'overloads:' + '|'.join(inside)
        first = self.truth.entities[inside[0]]
        entity = self.truth.entity(key, first.kind, name)
        for k in inside:
            entity.extra.add(k)
        return key

    def declaration_key(self, cursor, is_declaration_site):
        """Records what the tree holds of a declared entity; returns its key."""
        cached = self.keys.get(cursor.hash) if not is_declaration_site else None
        if cached is not None and cursor == cached[0]:
            return cached[1]
        pattern = ci.conf.lib.clang_getSpecializedCursorTemplate(cursor)
        base = pattern if pattern is not None and not pattern.kind.is_invalid() else cursor
        key = base.get_usr() or ('%s@%s' % (base.spelling, base.location))
        kind = kind_of(base)
        entity = self.truth.entities.get(key)
        if entity is None:
            entity = self.truth.entity(key, kind, base.spelling)
        for declared in (cursor, base):
            place = self.place(declared)
            if place is not None:
                if is_definition(declared):
                    entity.definitions.add(place)
                else:
                    entity.declarations.add(place)
        definition = base.get_definition()
        if definition is not None:
            place = self.place(definition)
            if place is not None:
                entity.definitions.add(place)
        canonical = base.canonical
        if canonical is not None:
            place = self.place(canonical)
            if place is not None:
                entity.declarations.add(place)
        if base.kind in (K.CONSTRUCTOR, K.DESTRUCTOR):
            parent = base.semantic_parent
            if parent is not None and parent.kind in CLASS_CURSORS:
                entity.extra.add(self.declaration_key(parent, False))
        if kind != 'local' and not entity.definitions and not entity.declarations:
            key = self.truth.outside(base.spelling)
        if not is_declaration_site:
            self.keys[cursor.hash] = (cursor, key)
        return key

    def read_definitions_of(self, unit):
        """Parses a unit and records the definitions its own file
        makes, so that a reference elsewhere is answered with them."""
        # Not PARSE_SKIP_FUNCTION_BODIES: a function whose body it skips is no definition.
        tu, fatal = self.parse(unit, ci.TranslationUnit.PARSE_INCOMPLETE)
        if tu is None:
            return
        self.truth.units_defined += 1
        self.keys = {}
        self.record_definitions(tu, unit)

    def record_definitions(self, tu, unit):
        """Records the definitions made outside functions in each tree file of a unit that no
        unit has been walked for yet: also those a macro makes, whose names no token spells,
        and those of headers that no unit read for its tokens includes."""
        lib = self.lib
        walked = self.truth.walked
        fresh = {}

        def fresh_tree_file(location):
            if lib.clang_Location_isInSystemHeader(location):
                return False
            file = location.file
            if file is None:
                return False
            if file.name not in fresh:
                rel = self.relative(file.name)
                fresh[file.name] = rel is not None and rel not in walked
            return fresh[file.name]

        pending = [c for c in tu.cursor.get_children() if fresh_tree_file(c.location)]
        walked.update(self.relative(name) for name, new in fresh.items() if new)
        while pending:
            cursor = pending.pop()
            if cursor.kind in SCOPE_CURSORS:
                pending.extend(cursor.get_children())
            if cursor.kind.is_declaration() and is_definition(cursor):
                self.declaration_key(cursor, True)


def file_location(location):
    """(file name, line, column) where a location's text stands in a file: in a macro's
    argument, where the argument is written; elsewhere in a macro, where the macro is used."""
    file, line, column, offset = ci.c_object_p(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    ci.conf.lib.clang_getFileLocation(location, ctypes.byref(file), ctypes.byref(line),
                                      ctypes.byref(column), ctypes.byref(offset))
    return (ci.File(file).name if file else None), line.value, column.value


def same_place(cursor_location, token_location, shift=0):
    """Whether a cursor's name is the token (file locations, as tokens are), or stands
    `shift` columns after it."""
    _, line, column = file_location(cursor_location)
    return line == token_location.line and column == token_location.column + shift


def names_match(target, name):
    spelling = target.spelling
    if spelling == name or spelling == '~' + name:
        return True
    if target.kind == K.CONSTRUCTOR or spelling.startswith(name + '<'):
        return spelling.split('<')[0] == name
    return False


def is_definition(cursor):
    """A definition, counting a variable declared without extern (a tentative definition)."""
    if cursor.is_definition():
        return True
    return (cursor.kind == K.VAR_DECL and cursor.storage_class != ci.StorageClass.EXTERN and
            cursor.semantic_parent is not None and cursor.semantic_parent.kind not in CLASS_CURSORS)


def kind_of(cursor):
    kind = cursor.kind
    parent = cursor.semantic_parent
    parent_kind = parent.kind if parent is not None else None
    if kind in METHOD_CURSORS or (kind == K.FUNCTION_TEMPLATE and parent_kind in CLASS_CURSORS):
        return 'method'
    if kind in FUNCTION_CURSORS:
        return 'function'
    if kind in TYPE_CURSORS:
        return 'type'
    if kind == K.ENUM_CONSTANT_DECL:
        return 'enumerator'
    if kind == K.FIELD_DECL:
        return 'field'
    if kind == K.VAR_DECL:
        if parent_kind in CLASS_CURSORS:
            return 'field'
        return 'local' if parent_kind in FUNCTION_SCOPES else 'variable'
    if kind in (K.NAMESPACE, K.NAMESPACE_ALIAS):
        return 'namespace'
    if kind in LOCAL_CURSORS:
        return 'local'
    if kind == K.MACRO_DEFINITION:
        return 'macro'
    return 'other'


def read_truth(root, compile_commands, max_units, definition_pass, progress):
    """Clang's answers for the chosen units of a tree."""
    units = read_units(compile_commands, root)
    chosen, rest = choose_units(units, root, max_units)
    truth = Truth()
    truth.units_total = len(units)
    reader = Reader(root, truth)
    here = os.getcwd()
    started = time.time()
    try:
        for n, unit in enumerate(chosen, 1):
            reader.read_tokens_of(unit)
            if progress:
                print('\r  clang: %d/%d units, %d files, %.0f s' %
                      (n, len(chosen), len(truth.files), time.time() - started),
                      end='', file=sys.stderr, flush=True)
        if definition_pass:
            for n, unit in enumerate(rest, 1):
                reader.read_definitions_of(unit)
                if progress:
                    print('\r  clang: definitions of %d/%d other units, %.0f s' %
                          (n, len(rest), time.time() - started),
                          end='', file=sys.stderr, flush=True)
    finally:
        os.chdir(here)
        if progress:
            print(file=sys.stderr)
    truth.seconds = time.time() - started
    return truth


# ---------------------------------------------------------------------------------------------
# The site's side

LINE_ANCHOR = re.compile(r'<a class="Line" id="L(\d+)"[^>]*></a>')
PAGE_TOKEN = re.compile(
    r'<a href="([^"]*)"><span class="Identifier">([^<]*)</span></a>'
    r'|<span class="Identifier">([^<]*)</span>'
    r'|<span class="\w+">([^<]*)</span>'
    r'|<[^>]*>'
    r'|([^<]+)')
LIST_SECTION = re.compile(r'<section id="([^"]*)">(.*?)</section>', re.S)
LIST_ROW = re.compile(r'<tr><td><a href="([^"#]*)#L(\d+)">')


class Link:
    """Where an identifier's link leads: 'line' or 'list' with the (file, line) places it
    shows, or 'uses'."""

    __slots__ = ('how', 'places', 'href')

    def __init__(self, how, places, href):
        self.how, self.places, self.href = how, places, href


class Site:
    def __init__(self, root):
        self.root = root
        self.lists = {}

    def page_of(self, rel):
        return os.path.join(self.root, rel + '.html')

    def link(self, page_rel, href):
        path, _, fragment = href.partition('#')
        folder = os.path.dirname(page_rel)
        target = os.path.normpath(os.path.join(folder, unquote(path))) if path else page_rel
        fragment = unquote(fragment)
        top = target.split(os.sep, 1)[0]
        if top == 'uses' or top.startswith('uses_') and top.strip('_') == 'uses':
            return Link('uses', (), href)
        if fragment.startswith('L') and fragment[1:].isdigit():
            return Link('line', ((target[:-len('.html')], int(fragment[1:])),), href)
        return Link('list', tuple(self.listed(target, fragment)), href)

    def listed(self, list_rel, section):
        sections = self.lists.get(list_rel)
        if sections is None:
            sections = self.lists[list_rel] = {}
            try:
                with open(os.path.join(self.root, list_rel), encoding='utf-8',
                          errors='surrogateescape') as f:
                    text = f.read()
            except OSError:
                text = ''
            folder = os.path.dirname(list_rel)
            for m in LIST_SECTION.finditer(text):
                sections[html.unescape(m.group(1))] = [
                    (os.path.normpath(os.path.join(folder, unquote(h)))[:-len('.html')], int(n))
                    for h, n in LIST_ROW.findall(m.group(2))]
        return sections.get(section, [])


def page_identifiers(page_path, source_path):
    """By (line, column): each identifier of a page, (name, href or None). The column is that of
    the name in the source line (1-based, in bytes), found by seeking each of the page's tokens in
    order in the line, as a page widens tabs between tokens."""
    with open(source_path, 'rb') as f:
        source_lines = f.read().split(b'\n')
    with open(page_path, encoding='utf-8', errors='surrogateescape') as f:
        text = f.read()
    found, unplaced = {}, 0
    for raw in text.split('\n'):
        anchor = LINE_ANCHOR.search(raw)
        if not anchor:
            continue
        number = int(anchor.group(1))
        line = source_lines[number - 1] if number <= len(source_lines) else b''
        at = 0
        for token in PAGE_TOKEN.finditer(raw, anchor.end()):
            href, linked, plain, other, loose = token.groups()
            name = linked if linked is not None else plain
            if name is not None:
                word = html.unescape(name).encode('utf-8', 'surrogateescape')
                column = line.find(word, at)
                if column < 0:
                    unplaced += 1
                    continue
                at = column + len(word)
                found[(number, column + 1)] = (word.decode('utf-8', 'surrogateescape'),
                                               html.unescape(href) if href else None)
                continue
            piece = other if other is not None else loose
            if piece is None:
                continue
            for part in html.unescape(piece).encode('utf-8', 'surrogateescape').split():
                column = line.find(part, at)
                if column >= 0:
                    at = column + len(part)
    return found, unplaced


# ---------------------------------------------------------------------------------------------
# The comparison

class Tally:
    def __init__(self):
        self.count = collections.Counter()
        self.examples = collections.defaultdict(list)
        self.causes = collections.Counter()
        self.cause_names = collections.defaultdict(collections.Counter)
        self.cause_examples = collections.defaultdict(list)

    def token_fault(self, what, example):
        """Counts an identifier that the page and clang do not place alike."""
        self.count[('tokens', what)] += 1
        if len(self.examples[('tokens', what)]) < 3:
            self.examples[('tokens', what)].append(example)

    def fault(self, kind, outcome, cause, example, limit):
        self.count[(kind, outcome)] += 1
        if len(self.examples[(kind, outcome)]) < limit:
            self.examples[(kind, outcome)].append(example)
        self.causes[cause] += 1
        self.cause_names[cause][example[1]] += 1
        if len(self.cause_examples[cause]) < limit:
            self.cause_examples[cause].append(example)


def describe_places(places, limit=3):
    shown = ', '.join('%s:%d' % p for p in sorted(places)[:limit])
    return shown + (' and %d more' % (len(places) - limit) if len(places) > limit else '')


def judge(truth, site, shift=False, clang_links=False, limit=3):
    """Compares every identifier of the pages of the files clang read with clang's answer."""
    tally = Tally()
    pages = 0
    for rel in sorted(truth.files):
        page = site.page_of(rel)
        if not os.path.exists(page):
            tally.count[('files', 'without a page')] += 1
            continue
        pages += 1
        identifiers, unplaced = page_identifiers(page, os.path.join(truth.root, rel))
        tally.count[('tokens', 'not placed')] += unplaced
        for line, column in sorted(set(identifiers) - set(truth.occurrences_by_file[rel])):
            tally.token_fault('on the page, not from clang',
                              '%s:%d:%d %s' % (rel, line, column, identifiers[(line, column)][0]))
        for (line, column), (name, key, declares) in truth.occurrences_by_file[rel].items():
            on_page = identifiers.get((line, column))
            if on_page is None:
                if key is not None:
                    tally.token_fault('from clang, not on the page',
                                      '%s:%d:%d %s' % (rel, line, column, name))
                continue
            if on_page[0] != name:
                tally.token_fault('spelled otherwise', '%s:%d:%d %s on the page, %s from clang' % (
                    rel, line, column, on_page[0], name))
                continue
            href = on_page[1]
            if clang_links:
                link = clang_link(truth, rel, line, key, declares)
            else:
                link = site.link(rel + '.html', href) if href else None
                if link is not None and shift:
                    link = shifted(link, rel, line)
            judge_one(truth, tally, rel, line, name, key, declares, link, limit)
    tally.count[('files', 'pages')] = pages
    return tally


def clang_link(truth, rel, line, key, declares):
    """The link clang's answer makes: uses at the entity's own right place, else straight."""
    if key is None or key.startswith('outside:'):
        return None
    entity = truth.entities[key]
    if entity.kind == 'local':
        return None
    places = truth.right_places(key)
    if not places:
        return None
    if declares and (rel, line) in places:
        return Link('uses', (), 'uses/')
    return Link('line', (min(places),), '')


def shifted(link, rel, line):
    """The same link a line further down; a uses link becomes one to the next line."""
    if link.how == 'uses':
        return Link('line', ((rel, line + 1),), link.href)
    return Link(link.how, tuple((f, n + 1) for f, n in link.places), link.href)


def judge_one(truth, tally, rel, line, name, key, declares, link, limit):
    count = tally.count
    example_place = '%s:%d' % (rel, line)
    if key is None:
        if link is not None:
            count[('no answer', 'links')] += 1
        return
    entity = truth.entities[key]
    kind = entity.kind
    if kind == 'outside':
        count[('outside', 'occurrences')] += 1
        if link is not None:
            tally.fault('outside', 'wrong', 'a name outside the tree linked' + where_to(truth, link, name),
                        (example_place, name, 'outside the tree', where(link)), limit)
        return
    places = truth.right_places(key)
    if kind == 'local':
        count[('local', 'occurrences')] += 1
        if link is not None:
            count[('local', 'links')] += 1
            if link.how == 'line' and link.places[0][0] == rel and link.places[0] in places:
                count[('local', 'right')] += 1
            else:
                tally.fault('local', 'wrong', 'a local name linked elsewhere',
                            (example_place, name, 'local, ' + describe_places(places),
                             where(link)), limit)
        return
    count[(kind, 'references')] += 1
    said = '%s at %s' % (kind, describe_places(places))
    if link is None:
        cause = missing_cause(kind, declares, (rel, line) in places)
        if not truth.spelled_at_any(places, entity.name):
            cause += ', where a macro makes the definition'
        tally.fault(kind, 'missing', cause, (example_place, name, said, 'no link'), limit)
        return
    count[(kind, 'links')] += 1
    if link.how == 'uses':
        if declares and (rel, line) in places:
            count[(kind, 'uses')] += 1
        else:
            cause = ('a uses link at a declaration, not the definition' if declares else
                     'a uses link on a reference')
            tally.fault(kind, 'wrong', cause, (example_place, name, said, where(link)), limit)
        return
    if places & set(link.places):
        count[(kind, 'straight' if link.how == 'line' else 'list')] += 1
        return
    cause = '%s: a list without the right definition' % kind if link.how == 'list' else (
        '%s: straight to another place%s' % (kind, where_to(truth, link, name)))
    tally.fault(kind, 'wrong', cause, (example_place, name, said, where(link)), limit)


def missing_cause(kind, declares, at_right_place):
    if not declares:
        return '%s: no link' % kind
    if at_right_place:
        return '%s: no link at its definition' % kind
    return '%s: no link at a declaration' % kind


def where_to(truth, link, name):
    """What clang says of the place a wrong link leads to."""
    if link.how != 'line':
        return ''
    target_file, target_line = link.places[0]
    if target_file not in truth.files:
        return ', in a file no parsed unit reads'
    said = [(key, declares) for (line, _), (spelled, key, declares)
            in truth.occurrences_by_line(target_file, target_line) if spelled == name]
    if any(declares for _, declares in said):
        return ', another entity of that name'
    if any(key is None for key, _ in said):
        return ', a line clang reads no declaration on (an #if branch it skips, a macro body)'
    return ''


def where(link):
    if link.how == 'uses':
        return 'uses (%s)' % link.href
    if link.how == 'line':
        return '%s:%d' % link.places[0]
    return 'list %s (%s)' % (link.href, describe_places(link.places))


# ---------------------------------------------------------------------------------------------
# The report

def percent(a, b):
    return '%.1f%%' % (100.0 * a / b) if b else '-'


def report(title, truth, tally, examples, ranked=True):
    c = tally.count
    print('\n== %s' % title)
    print('%-11s %9s %8s %8s %7s %7s %7s %7s %8s %10s %8s %9s' % (
        'kind', 'refs', 'links', 'straight', 'list', 'uses', 'wrong', 'missing', 'precision',
        'recall', 'straight%', ''))
    totals = collections.Counter()
    for kind in KINDS + ('other',):
        refs = c[(kind, 'references')]
        links = c[(kind, 'links')]
        straight, listed, uses = c[(kind, 'straight')], c[(kind, 'list')], c[(kind, 'uses')]
        wrong, missing = c[(kind, 'wrong')], c[(kind, 'missing')]
        if not refs and not links:
            continue
        right = straight + listed + uses
        for name, value in (('refs', refs), ('links', links), ('straight', straight),
                            ('list', listed), ('uses', uses), ('wrong', wrong),
                            ('missing', missing)):
            totals[name] += value
        print('%-11s %9d %8d %8d %7d %7d %7d %7d %8s %10s %8s' % (
            kind, refs, links, straight, listed, uses, wrong, missing, percent(right, links),
            percent(right, refs), percent(straight + uses, right)))
    right = totals['straight'] + totals['list'] + totals['uses']
    wrong_elsewhere = c[('outside', 'wrong')] + c[('local', 'wrong')]
    all_links = totals['links'] + wrong_elsewhere
    print('%-11s %9d %8d %8d %7d %7d %7d %7d %8s %10s %8s' % (
        'in the tree', totals['refs'], totals['links'], totals['straight'], totals['list'],
        totals['uses'], totals['wrong'], totals['missing'], percent(right, totals['links']),
        percent(right, totals['refs']), percent(totals['straight'] + totals['uses'], right)))
    print('%-11s %9d %8d %51s' % ('outside', c[('outside', 'occurrences')], c[('outside', 'wrong')],
                                  'every link wrong'))
    print('%-11s %9d %8d %51s' % ('local', c[('local', 'occurrences')], c[('local', 'links')],
                                  '%d of them elsewhere than its declaration' % c[('local', 'wrong')]))
    print('all judged links: %d, right %d: precision %s; recall %s; straight %s of the right' % (
        all_links, right, percent(right, all_links), percent(right, totals['refs']),
        percent(totals['straight'] + totals['uses'], right)))
    print('links where clang names nothing (an #if branch it skips, a macro body): %d, not judged' %
          c[('no answer', 'links')])
    print('pages %d (files clang read without a page: %d); identifiers clang answers for that '
          'the page does not show as identifiers: %d, spelled otherwise: %d; identifiers of the '
          'page that clang does not tokenize so: %d, not placed on their line: %d' % (
              c[('files', 'pages')], c[('files', 'without a page')],
              c[('tokens', 'from clang, not on the page')], c[('tokens', 'spelled otherwise')],
              c[('tokens', 'on the page, not from clang')], c[('tokens', 'not placed')]))
    for what in ('from clang, not on the page', 'spelled otherwise',
                 'on the page, not from clang'):
        for example in tally.examples.get(('tokens', what), ())[:examples]:
            print('  e.g. %s: %s' % (what, example))
    if examples:
        for kind in KINDS + ('other', 'outside', 'local'):
            for outcome in ('wrong', 'missing'):
                for place, name, said, leads in tally.examples.get((kind, outcome), ()):
                    print('  %-10s %-7s %s %s: clang: %s; page: %s' % (
                        kind, outcome, place, name, said, leads))
    if ranked and tally.causes:
        print('causes of wrong and missing links, most first:')
        for cause, n in tally.causes.most_common():
            names = ', '.join('%s %d' % item for item in tally.cause_names[cause].most_common(6))
            print('  %7d  %s  (%s)' % (n, cause, names))
            for place, name, said, leads in tally.cause_examples[cause][:2]:
                print('             e.g. %s %s: clang: %s; page: %s' % (place, name, said, leads))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('tree')
    parser.add_argument('compile_commands')
    parser.add_argument('site')
    parser.add_argument('--max-units', type=int, default=200)
    parser.add_argument('--no-definition-pass', action='store_true')
    parser.add_argument('--truth')
    parser.add_argument('--validate', action='store_true')
    parser.add_argument('--examples', type=int, default=3)
    args = parser.parse_args()
    root = os.path.realpath(args.tree)
    compile_commands = os.path.abspath(args.compile_commands)
    site = Site(os.path.abspath(args.site))

    truth = None
    if args.truth and os.path.exists(args.truth):
        with open(args.truth, 'rb') as f:
            truth = pickle.load(f)
        if truth.root != root or truth.max_units != args.max_units:
            sys.exit('%s was made for another tree or sample; delete it' % args.truth)
    if truth is None:
        truth = read_truth(root, compile_commands, args.max_units, not args.no_definition_pass,
                           sys.stderr.isatty())
        truth.root, truth.max_units = root, args.max_units
        if args.truth:
            with open(args.truth, 'wb') as f:
                pickle.dump(truth, f, pickle.HIGHEST_PROTOCOL)
    truth.index_lines()

    print('tree %s: %d units in compile_commands.json; tokens of %d (the first %d by SHA-1 of '
          'their path), %d of them not parsed (a fatal error), definitions of %d others; '
          '%d files read, %d identifiers; clang took %.0f s' % (
              root, truth.units_total, len(truth.units_read) + len(truth.units_failed),
              args.max_units, len(truth.units_failed), truth.units_defined, len(truth.files),
              len(truth.occurrences), truth.seconds))
    for rel, why in truth.units_failed[:5]:
        print('  not parsed: %s %s' % (rel, why))
    for what, n in truth.annotation_faults.items():
        print('  identifiers left without an answer, %s: %d' % (what, n))
        for kind, example in truth.annotation_examples:
            if kind == what:
                print('    e.g. %s' % example)
    report('lexpaint', truth, judge(truth, site, limit=args.examples), args.examples)
    if args.validate:
        report('check: every link one line down (precision must collapse)', truth,
               judge(truth, site, shift=True), 0, ranked=False)
        report("check: clang's answers as the page's links (must read 100%)", truth,
               judge(truth, site, clang_links=True), 0, ranked=False)


if __name__ == '__main__':
    main()
