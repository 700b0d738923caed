#!/usr/bin/env bash
# A header that changes while a compile runs (a merge or a checkout during a build) must not leave
# a cache entry that hands the object made from the old header to later builds with the new one.
# Runs the build's own compiler launcher on a private cache, with a compiler stand-in that
# rewrites the header right after its first compile.
#   ccache_header_race_test.sh <C++ compiler> <launcher...>
set -euo pipefail
compiler=$1
shift
launcher=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CCACHE_DIR="$work/cache"
mkdir "$work/bin"
# ccache tells compilers apart by their names: the stand-in keeps the real one's.
standIn="$work/bin/$(basename "$compiler")"
cat >"$standIn" <<STANDIN
#!/usr/bin/env bash
"$compiler" "\$@" || exit
if [ -f "$work/checkout" ]; then
  rm "$work/checkout"
  echo '#define MARK "header-two"' >"$work/mark.h"
fi
STANDIN
chmod +x "$standIn"

cd "$work"
echo '#define MARK "header-one"' >mark.h
touch -d '-1 minute' mark.h
printf '#include "mark.h"\nconst char* Mark() { return MARK; }\n' >mark.cpp
compile() {
  "${launcher[@]}" "$standIn" -MD -MT "$1" -MF "$1.d" -c mark.cpp -o "$1"
}

touch checkout
compile first.o
if ! grep -qa header-one first.o; then
  echo "the first compile did not read the header as it was when the compile started" >&2
  exit 1
fi
compile second.o
if ! grep -qa header-two second.o; then
  echo "the second compile got the object made from the header as it was before the change" >&2
  exit 1
fi
echo "the second compile used the changed header"
