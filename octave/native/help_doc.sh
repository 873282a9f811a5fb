#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# help_doc.sh HELP.m MACRO: writes to stdout a C++ header that defines MACRO
# as the help text of HELP.m, the one source of every module's help: its
# first comment block that is no copyright or author notice, with the
# comment characters removed as Octave's help removes them, so that an
# oct-file's DEFUN_DLD doc string reads exactly like the .m file's help.
set -eu
help=${1:?usage: help_doc.sh HELP.m MACRO}
macro=${2:?usage: help_doc.sh HELP.m MACRO}
LC_ALL=C awk -v macro="$macro" -v source="$help" '
  function flush() {
    if (block != "" && !done) {
      if (block !~ /^[ \t]*(Copyright|Author)/) { text = block; done = 1 }
    }
    block = ""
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
    gsub(/\\/, "\\\\", text)
    gsub(/"/, "\\\"", text)
    print "// Generated from " source " by help_doc.sh: edit the help there."
    print "#pragma once"
    printf "#define %s \\\n", macro
    n = split(text, lines, "\n")
    for (i = 1; i < n; i++) printf "  \"%s\\n\" \\\n", lines[i]
    print "  \"\""
  }' "$help"
