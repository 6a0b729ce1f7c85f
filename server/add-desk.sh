#!/usr/bin/env bash
# Adds a desk to the shared register: creates its role on the server that the
# PG... variables reach (as printed by demo-server.sh start), signs its
# certificate with the authority in CA_DIR (ca.crt, ca.key) and writes
# Postazione.crt, Postazione.key and Autorita.crt into FOLDER, to be copied
# into the desk's program folder.
#   add-desk.sh --ca CA_DIR --out FOLDER ROLE
set -euo pipefail

fail() { echo "add-desk.sh: $*" >&2; exit 1; }
usage() { fail "usage: add-desk.sh --ca CA_DIR --out FOLDER ROLE"; }

ca='' out='' role=''
while [[ $# -gt 0 ]]; do
    case $1 in
    --ca) [[ $# -ge 2 ]] || usage; ca=$2; shift 2 ;;
    --out) [[ $# -ge 2 ]] || usage; out=$2; shift 2 ;;
    -*) usage ;;
    *) [[ -z $role ]] || usage; role=$1; shift ;;
    esac
done
[[ -n $ca && -n $out && -n $role ]] || usage
# The role's name is the certificate's name: plain characters only.
[[ $role =~ ^[A-Za-z0-9_-]{1,63}$ && ! $role =~ ^[pP][gG]_ ]] ||
    fail "a desk's name holds 1 to 63 letters, digits, '_' or '-', and does not begin with pg_: $role"
[[ -f $ca/ca.crt && -f $ca/ca.key ]] || fail "no authority in $ca (ca.crt, ca.key)"
command -v openssl >/dev/null || fail "openssl is missing"
psql=psql
[[ -x /usr/lib/postgresql/15/bin/psql ]] && psql=/usr/lib/postgresql/15/bin/psql
command -v "$psql" >/dev/null || fail "psql is missing"

"$psql" -X -q -v ON_ERROR_STOP=1 -v role="$role" >/dev/null <<'SQL' || fail "the server did not add the desk $role"
SELECT accolix.add_desk(:'role');
SQL

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(
    umask 077
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$work/desk.key" -out "$work/desk.csr" -subj "/CN=$role" 2>/dev/null
)
echo "extendedKeyUsage=clientAuth" >"$work/ext"
openssl x509 -req -in "$work/desk.csr" -CA "$ca/ca.crt" -CAkey "$ca/ca.key" \
    -CAserial "$work/serial" -CAcreateserial -days 3650 -extfile "$work/ext" \
    -out "$work/desk.crt" 2>/dev/null || fail "the authority in $ca did not sign the certificate"
install -m 0600 "$work/desk.key" "$out/Postazione.key"
install -m 0644 "$work/desk.crt" "$out/Postazione.crt"
install -m 0644 "$ca/ca.crt" "$out/Autorita.crt"
echo "Desk $role added: $out/Postazione.crt, $out/Postazione.key, $out/Autorita.crt" >&2
