#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# help_doc.sh HELP.m MACRO: writes to stdout a C++ header that defines MACRO
# as the Texinfo doc string of an oct-file, made from HELP.m, the one source
# of every module's help. HELP.m is the plain help that MATLAB shows beside
# the MEX files: its first comment block that is no copyright or author
# notice, laid out as
#
#   % NAME  First sentence.
#   %
#   %   YI = name (X, Y, XI)          one or more usage lines
#   %
#   %   body ...
#   %
#   %   See also a, b.
#
# The doc string follows Octave's conventions: a usage block (@deftypefn,
# the upper-case arguments as @var), the first sentence without the name in
# front (which lookfor shows), the body's prose paragraphs as Texinfo text
# and its laid-out ones (tables, lists, examples) as @example blocks, so
# that they keep their columns, and @seealso. Octave indents an @example
# five columns more than text, so a laid-out line of HELP.m shows six
# columns wider than it is written: 74 columns there fill 80 in `help`
# (which the octave_help test holds).
set -eu
[ -n "${1:-}" ] && [ -n "${2:-}" ] || { echo "usage: help_doc.sh HELP.m MACRO" >&2; exit 2; }
help=$1
macro=$2
LC_ALL=C awk -v macro="$macro" -v source="$help" '
  function flush() {
    if (block != "" && !done) {
      if (block !~ /^[ \t]*(Copyright|Author)/) { text = block; done = 1 }
    }
    block = ""
  }
  function escape(s) {
    gsub(/@/, "@@", s); gsub(/\{/, "@{", s); gsub(/\}/, "@}", s)
    return s
  }
  # "YI = name (X, Y, XI, 'equi')" as a Texinfo usage line.
  function usage(line,    eq, out, name, args, n, parts, i, a, lhs) {
    sub(/^ +/, "", line); sub(/ +$/, "", line)
    lhs = ""
    if ((eq = index(line, " = ")) > 0) {
      lhs = substr(line, 1, eq - 1); line = substr(line, eq + 3)
    }
    name = line; sub(/ *\(.*$/, "", name)
    args = line; sub(/^[^(]*\(/, "", args); sub(/\) *$/, "", args)
    n = split(args, parts, /, */)
    out = ""
    for (i = 1; i <= n; i++) {
      a = parts[i]
      if (a ~ /^[A-Z][A-Z0-9]*$/) a = "@var{" tolower(a) "}"
      else a = escape(a)
      out = out (i > 1 ? ", " : "") a
    }
    if (lhs != "") lhs = "{@var{" tolower(lhs) "} =} "
    else lhs = "{} "
    return lhs name " (" out ")"
  }
  /^[ \t]*[%#]/ {
    line = $0
    sub(/^[ \t]*[%#]+/, "", line)
    block = block line "\n"
    next
  }
  { flush() }
  END {
    flush()
    n = split(text, lines, "\n")
    if (n > 0 && lines[n] == "") n--
    # The first line: "NAME  First sentence."
    first = lines[1]; sub(/^ *[A-Z][A-Z0-9_]* +/, "", first)
    out = "-*- texinfo -*-\n"
    i = 2
    while (i <= n && lines[i] ~ /^ *$/) i++
    tag = "@deftypefn "
    while (i <= n && lines[i] !~ /^ *$/) {
      out = out tag " {} " usage(lines[i]) "\n"; tag = "@deftypefnx"; i++
    }
    out = out escape(first) "\n"
    last = n
    seealso = ""
    while (last > i && lines[last] ~ /^ *$/) last--
    if (lines[last] ~ /^ *See also /) {
      seealso = lines[last]; sub(/^ *See also +/, "", seealso); sub(/\. *$/, "", seealso)
      last--
    }
    while (i <= last && lines[i] ~ /^ *$/) i++
    while (last >= i && lines[last] ~ /^ *$/) last--
    # Paragraph by paragraph: prose (no line indented further) is filled as
    # Texinfo text, anything laid out (tables, lists, code) stays verbatim.
    while (i <= last) {
      p = 0
      while (i <= last && lines[i] !~ /^ *$/) { body = lines[i]; sub(/^   /, "", body); para[++p] = body; i++ }
      while (i <= last && lines[i] ~ /^ *$/) i++
      laid_out = 0
      for (j = 1; j <= p; j++) if (para[j] ~ /^ /) laid_out = 1
      out = out "\n" (laid_out ? "@example\n" : "")
      for (j = 1; j <= p; j++) out = out escape(para[j]) "\n"
      if (laid_out) out = out "@end example\n"
    }
    if (seealso != "") out = out "\n@seealso{" escape(seealso) "}\n"
    out = out "@end deftypefn\n"

    gsub(/\\/, "\\\\", out)
    gsub(/"/, "\\\"", out)
    print "// Generated from " source " by help_doc.sh: edit the help there."
    print "#pragma once"
    printf "#define %s \\\n", macro
    m = split(out, outl, "\n")
    for (k = 1; k < m; k++) printf "  \"%s\\n\" \\\n", outl[k]
    print "  \"\""
  }' "$help"
