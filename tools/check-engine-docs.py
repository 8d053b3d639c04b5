#!/usr/bin/env python3
"""Fails when a public engine declaration has no comment.

Every public declaration in engine/**/*.h (classes, structs, enums, aliases, functions,
fields, constants) needs a comment on the line right above it (above its `template` line
for a template), or a trailing comment on its own first line. A blank line between the
comment and the declaration breaks the link.

Not checked, because a comment would only restate them or they are documented elsewhere:
  - *_impl.h headers, private and protected sections, anything inside a private nested
    type, namespaces named `detail` or `*_detail` and unnamed ones, function bodies,
    enumerators, out-of-line definitions (`T* Object::find() {`) of members declared above;
  - defaulted and deleted members, destructors, constructors without parameters, copy and
    move constructors and assignments, ==, != and <=>, binary arithmetic operators (+, -,
    *, / and their assignments) and unary minus;
  - overrides (`override` or `final` on a function): the base documents the hook;
  - friend declarations, forward declarations, `using namespace`, `using Base::name`,
    static_assert, preprocessor lines (macros included);
  - a `set_x(...)` declared on the line right after its documented getter `x()`, and an
    overload declared on the line right after a documented one;
  - a field on the line right after a documented field of the same type: one comment
    covers a run such as `float x; float y;` (a trailing comment covers its own line only).

Usage: tools/check-engine-docs.py [root]   (root defaults to the repository)
"""
import os
import re
import sys


def split_line(line, in_block):
    """Code of a line without comments; whether it held code, a comment, a trailing comment."""
    code = []
    had_comment = False
    i = 0
    quote = None
    while i < len(line):
        c = line[i]
        if in_block:
            if line.startswith("*/", i):
                in_block = False
                i += 2
            else:
                i += 1
            continue
        if quote:
            code.append(c)
            if c == "\\" and i + 1 < len(line):
                code.append(line[i + 1])
                i += 2
                continue
            if c == quote:
                quote = None
            i += 1
            continue
        if line.startswith("//", i):
            had_comment = True
            break
        if line.startswith("/*", i):
            # An inline /*name*/ on an unnamed parameter is not a comment on the line.
            end = line.find("*/", i + 2)
            if end < 0:
                had_comment = True
                in_block = True
                break
            i = end + 2
            code.append(" ")
            continue
        if c in "\"'":
            quote = c
        code.append(c)
        i += 1
    return "".join(code), had_comment, in_block


CLASS_HEAD = re.compile(r"^(template\s*<.*>\s*)?(class|struct|union)\b(?!.*\()")
ENUM_HEAD = re.compile(r"^enum\b")
NAMESPACE_HEAD = re.compile(r"^(inline\s+)?namespace\b\s*([\w:]*)")
FORWARD = re.compile(r"^(template\s*<.*>\s*)?(class|struct|union|enum(\s+class)?)\s+[\w:]+\s*;?$")
# Binary arithmetic and unary minus; `operator*()` with no operand dereferences, and is checked.
ARITHMETIC = re.compile(r"\boperator\s*(?:[-+*/]=?\s*\(\s*[^)\s]|-\s*\(\s*\))")
FIELD = re.compile(r"^(?:(?:static|inline|constexpr|mutable)\s+)*([\w:<>, ]+?[\s*&]+)\w+\s*(?:[={].*)?$")
OVERRIDE = re.compile(r"\)[^()]*\b(override|final)\b")
FUNCTION_NAME = re.compile(r"([~\w]+|operator\s*\S+?)\s*\(")


def field_type(text):
    """Type of a field declaration (`float x = 0` gives `float`), or None for a non-field."""
    if function_name(text):
        return None
    m = FIELD.match(text)
    return " ".join(m.group(1).split()) if m else None


def function_name(text):
    """Name of the function a declaration declares, or None for a non-function."""
    head = text.split("=")[0] if "operator" not in text else text
    m = FUNCTION_NAME.search(head)
    if not m:
        return None
    # `Vec2 size{1.0f, 1.0f}` and `int x = f(1)` are fields, not functions.
    before = head[: m.start()]
    if "{" in before:
        return None
    return m.group(1)


def exempt(text, class_name, opens_body):
    """True for a declaration that needs no comment of its own (see the module comment)."""
    t = " ".join(text.split())
    if re.match(r"^(friend|static_assert|using\s+namespace)\b", t):
        return True
    if re.match(r"^using\s+[\w:]+::\w+\s*;$", t):  # using Base::name;
        return True
    if not opens_body and FORWARD.match(t):
        return True
    if re.search(r"=\s*(default|delete)\s*;?$", t):
        return True
    if OVERRIDE.search(t):
        return True
    if re.search(r"operator\s*(==|!=|<=>)", t) or ARITHMETIC.search(t):
        return True
    if re.search(r"\w::~?\w+\s*\(", t.split("(")[0] + "("):  # defines a member declared earlier
        return True
    name = function_name(t)
    if name and name.startswith("~"):
        return True
    if class_name and name == class_name:
        params = t[t.find("(") + 1 :]
        params = params[: params.find(")")] if ")" in params else params
        params = params.strip()
        if not params or params == "void":
            return True
        if re.fullmatch(r"(const\s+)?%s\s*&{1,2}\s*\w*" % re.escape(class_name), params):
            return True
    if name == "operator=":
        return True
    return False


def initialises(text):
    """True when a statement so far has a top-level `=` that starts an initialiser."""
    depth = 0
    t = re.sub(r"operator\s*\S+?\s*\(", "(", text)
    for i, c in enumerate(t):
        if c in "(<[":
            depth += 1
        elif c in ")>]":
            depth -= 1
        elif c == "=" and depth <= 0:
            nxt = t[i + 1 : i + 2]
            prev = t[i - 1 : i] if i else ""
            if nxt != "=" and prev not in "=!<>":
                return True
    return False


class Scope:
    def __init__(self, kind, public=True, name=None):
        self.kind = kind  # "namespace", "class", "skip"
        self.public = public
        self.name = name
        self.depth = 0  # braces open inside a skipped scope


def check_file(path, rel):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    problems = []
    comment_line = [False] * (len(lines) + 2)  # by 1-based line number
    trailing = [False] * (len(lines) + 2)
    codes = []
    in_block = False
    for n, line in enumerate(lines, 1):
        was_block = in_block
        code, had_comment, in_block = split_line(line, in_block)
        stripped = code.strip()
        comment_line[n] = (had_comment or was_block) and not stripped
        trailing[n] = had_comment and bool(stripped)
        codes.append(code)

    scopes = [Scope("namespace", True, "")]
    stmt = []  # text of the statement in progress
    start = None  # its first line
    parens = 0
    init_braces = 0  # braces open inside an initialiser
    last_decl = None  # (line, function name, field type) of the last checked declaration

    def visible():
        return all(s.public for s in scopes) and scopes[-1].kind in ("namespace", "class")

    def enclosing_class():
        return scopes[-1].name if scopes[-1].kind == "class" else None

    def consider(text, line, opens_body=False):
        nonlocal last_decl
        t = " ".join(text.split())
        if not t or not visible():
            return
        name = function_name(t)
        ftype = field_type(t)
        if not exempt(t, enclosing_class(), opens_body):
            documented = comment_line[line - 1]
            if not documented and last_decl and last_decl[0] == line - 1:
                _, prev_name, prev_type = last_decl
                if name and name == prev_name:
                    documented = True  # an overload of the one above
                elif name and name.startswith("set_"):
                    documented = prev_name == name[4:]
                elif ftype:
                    documented = prev_type == ftype
            if not documented and trailing[line]:
                # A trailing comment speaks for its own line only: it starts no run.
                last_decl = None
                return
            if not documented:
                problems.append("%s:%d: %s" % (rel, line, t[:100]))
                last_decl = None
                return
        last_decl = (line, name, ftype)

    directive = False  # inside a preprocessor line continued with a backslash
    for n, code in enumerate(codes, 1):
        if directive or (start is None and code.strip().startswith("#")):
            directive = code.rstrip().endswith("\\")
            continue
        i = 0
        while i < len(code):
            c = code[i]
            top = scopes[-1]
            if top.kind == "skip":
                if c == "{":
                    top.depth += 1
                elif c == "}":
                    top.depth -= 1
                    if top.depth == 0:
                        scopes.pop()
                i += 1
                continue
            if c.isspace() and start is None:
                i += 1
                continue
            if start is None:
                if c == ";":  # the `;` after a closed class or body
                    i += 1
                    continue
                if c == "}":
                    if len(scopes) > 1:
                        scopes.pop()
                    i += 1
                    continue
                start = n
            if c in "([":
                parens += 1
            elif c in ")]":
                parens -= 1
            elif parens == 0 and (init_braces or (c == "{" and initialises("".join(stmt)))):
                # Braces of an initialiser (`= T{1}`, `= [] { ... }`) belong to the statement.
                if c == "{":
                    init_braces += 1
                elif c == "}":
                    init_braces -= 1
                if c in "{}":
                    stmt.append(c)
                    i += 1
                    continue
            if parens == 0 and c == ":" and not code.startswith("::", i) and (
                i == 0 or code[i - 1] != ":"
            ):
                word = "".join(stmt).strip()
                if word in ("public", "private", "protected"):
                    top.public = word == "public"
                    stmt, start = [], None
                    i += 1
                    continue
            if parens == 0 and init_braces == 0 and c == ";":
                consider("".join(stmt), start)
                stmt, start = [], None
                i += 1
                continue
            if parens == 0 and c == "{":
                text = " ".join("".join(stmt).split())
                ns = NAMESPACE_HEAD.match(text)
                if ns:
                    name = ns.group(2)
                    scopes.append(Scope("namespace", bool(name) and not name.endswith("detail")))
                elif CLASS_HEAD.match(text) and not re.match(r"^enum\b", text):
                    consider(text, start, True)
                    head = re.sub(r"^template\s*<.*?>\s*", "", text)
                    m = re.match(r"(class|struct|union)\s+(?:\[\[.*?\]\]\s*)?(\w+)?", head)
                    cname = m.group(2) if m else None
                    # Members of a struct or union are public until said otherwise.
                    scopes.append(Scope("class", m is None or m.group(1) != "class", cname))
                else:
                    consider(text, start, True)
                    s = Scope("skip")
                    s.depth = 1
                    scopes.append(s)
                stmt, start = [], None
                i += 1
                continue
            stmt.append(c)
            i += 1
        if start is not None:
            stmt.append(" ")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    engine = os.path.join(root, "engine")
    if not os.path.isdir(engine):
        print("check-engine-docs: no engine folder under %s" % root, file=sys.stderr)
        return 2
    problems = []
    for folder, dirs, files in os.walk(engine):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".h") or name.endswith("_impl.h"):
                continue
            path = os.path.join(folder, name)
            problems += check_file(path, os.path.relpath(path, root))
    if problems:
        for p in problems:
            print(p, file=sys.stderr)
        print(
            "check-engine-docs: %d public engine declarations have no comment on the line "
            "above (say in one line what it is or does and what a caller must know)"
            % len(problems),
            file=sys.stderr,
        )
        return 1
    print("check-engine-docs: every public engine declaration has its comment")
    return 0


if __name__ == "__main__":
    sys.exit(main())
