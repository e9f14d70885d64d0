#!/usr/bin/env bash
# Runs one command in a network namespace of its own, with only its own loopback, when the
# machine allows it (unprivileged user namespaces and `ip`). Tests on the fixed
# authentication ports then cannot meet another test run on the same machine, nor a game
# or server that is listening there. Where that is not allowed the command runs in the
# machine's network, as before (the CTest lock still keeps one test run's tests apart).
set -u
if unshare --user --map-root-user --net ip link set lo up 2>/dev/null; then
  exec unshare --user --map-root-user --net sh -c 'ip link set lo up && exec "$@"' in_private_network "$@"
fi
exec "$@"
