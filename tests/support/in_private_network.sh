#!/usr/bin/env bash
# Runs one command in a network namespace of its own, with only its own loopback, when the
# machine allows it (unprivileged user namespaces and `ip`). Tests on the fixed
# authentication ports then cannot meet each other, another test run on the same machine,
# nor a game or server that is listening there, and CTest runs them side by side. Where
# that is not allowed the command runs in the machine's network, holding a file lock that
# every test run on the machine shares, so that one such test at a time has the ports.
#
#   in_private_network.sh --check      exits 0 where a network of its own is possible
#   in_private_network.sh COMMAND...
set -u
private_network_works() {
  unshare --user --map-root-user --net ip link set lo up 2>/dev/null
}
if [ "${1:-}" = "--check" ]; then
  private_network_works
  exit
fi
if private_network_works; then
  exec unshare --user --map-root-user --net sh -c 'ip link set lo up && exec "$@"' in_private_network "$@"
fi
exec flock /tmp/brakmor-auth-ports.lock "$@"
