#!/usr/bin/env bash
# The line between the game and its toolkit, both ways: the game includes only the toolkit's
# public headers (include/toolkit), and the toolkit, its page code too, names nothing of the
# game.   boundary.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2
status=0
game_sources=$(find src/game src/display src/controls -name '*.[ch]pp'; find src/app -name "*.[ch]pp")
while IFS=: read -r file header; do
  [[ -f "include/$header" ]] && continue
  echo "FAIL - $file includes $header, which is the toolkit's own"
  status=1
done < <(grep -o '#include "toolkit/[^"]*"' $game_sources | sed 's/#include "\(.*\)"/\1/')
if names=$(grep -rn -i -E 'coilrun|snake' src/toolkit include/toolkit); then
  echo "FAIL - the toolkit names the game:"
  echo "$names"
  status=1
fi
((status == 0)) && echo "ok - the game sees only the toolkit's public headers, and the toolkit names nothing of the game"
exit "$status"
