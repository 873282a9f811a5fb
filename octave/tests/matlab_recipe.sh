#!/bin/sh
# Follows the README's MATLAB recipe for x86-64 as written, with Octave's mex
# (mkoctfile --mex) in place of MATLAB's: every command, file and flag it
# lists, into a scratch folder in place of build/matlab. The modules it makes
# must then give the worked examples' results in octave-cli and, given gdb,
# run the AVX2 path where the processor has it (kernel_path_check.sh).
#   matlab_recipe.sh <octave-cli> <mkoctfile> [<gdb>]
set -eu
octave=$1
mkoctfile=$2
gdb=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/matlab"

# The code block after the line that opens the recipe for x86-64, with its
# continued lines (ending in "...") joined.
awk '/^Linux and macOS on x86-64/ { found = 1 }
     found && /^```/ { fences++; next }
     found && fences == 1 { print }' "$root/README.md" |
  sed -e ':join' -e '/\.\.\.$/ { N; s/ *\.\.\.\n */ /; b join' -e '}' |
  sed "s#build/matlab#$out#g" > "$work/recipe"
[ -s "$work/recipe" ] || { echo "no MATLAB recipe for x86-64 in README.md"; exit 1; }

# One mex command: CXXFLAGS='$CXXFLAGS <flags>', -c, -outdir, -output, -D
# definitions and the files, as MATLAB's mex reads them. -R2018a asks for
# 64-bit dimension lists, which Octave's are on 64-bit systems.
mex() {
  flags=$(echo "$*" | sed -n "s/.*CXXFLAGS='\$CXXFLAGS \([^']*\)'.*/\1/p")
  set -- $(echo "$*" | sed "s/CXXFLAGS='[^']*'//")
  compile_only= outdir=. output= inputs=
  while [ $# -gt 0 ]; do
    case $1 in
      -R2018a) ;;
      -c) compile_only=1 ;;
      -outdir) outdir=$2; shift ;;
      -output) output=$2; shift ;;
      *) inputs="$inputs $1" ;;
    esac
    shift
  done
  if [ -n "$compile_only" ]; then
    for source in $inputs; do
      name=$(basename "$source")
      "$mkoctfile" --mex $flags -c "$source" -o "$outdir/${name%.*}.o"
    done
  else
    "$mkoctfile" --mex $flags $inputs -o "$outdir/$output.mex"
  fi
}

cd "$root"
while read -r step arguments; do
  [ -n "$step" ] || continue
  echo "$step $arguments"
  case $step in
    mkdir) mkdir -p $arguments ;;
    copyfile) cp $arguments ;;
    mex) mex $arguments ;;
    *) echo "the recipe has a step this test does not know: $step"; exit 1 ;;
  esac
done < "$work/recipe"

cd "$work"
"$octave" --no-gui --norc --no-history --quiet --eval "
  addpath('$out');
  assert (which ('vecblend'), fullfile ('$out', 'vecblend.mex'));
  assert (vecblend ([0 1 3 7], [10 20 45 30], 2, 'equi'), 48.75);
  assert (vecblend ([0 1 3 7], [10 20 45 30], 2), 32.5);
  y = 10 * [1 2 3] + (1:4)'.^2;
  assert (colblend ([0 1 2 3], y, [-0.5 1.25 3.5], int32 (1)), ...
          [9.5 19.5 29.5; 15.25 25.25 35.25; 29.5 39.5 49.5]);
  assert (! isempty (strfind (help ('colblend'), 'colblend')));"
echo "the modules the recipe built give the worked examples' results"
if [ -n "$gdb" ]; then sh "$here/kernel_path_check.sh" "$octave" "$gdb" "addpath('$out')" "$out" "$work"; fi
