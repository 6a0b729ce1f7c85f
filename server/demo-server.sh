#!/usr/bin/env bash
# A PostgreSQL 15 server for the shared register, for a demonstration or a
# test: a cluster in DIR on 127.0.0.1:PORT that takes only TLS connections
# authenticated by a certificate of the authority in DIR/ca.
#   demo-server.sh start DIR [PORT]   makes the cluster (or starts it again) and
#                                     prints the export PG... lines that reach it
#   demo-server.sh stop DIR
# Run as root; the server runs as the user postgres.
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() { echo "demo-server.sh: $*" >&2; exit 1; }
usage() { fail "usage: demo-server.sh start DIR [PORT] | stop DIR"; }

[[ $# -ge 2 ]] || usage
command=$1
dir=$2
[[ -x $bin/pg_ctl ]] || fail "PostgreSQL 15 is not installed ($bin/pg_ctl): apt-get install postgresql-15"
[[ $(id -u) -eq 0 ]] || fail "run it as root"
id postgres >/dev/null 2>&1 || fail "the user postgres is missing"
as_postgres() { runuser -u postgres -- "$@"; }

case $command in
stop)
    [[ $# -eq 2 ]] || usage
    dir=$(realpath -m "$dir")
    if [[ -f $dir/data/postmaster.pid ]]; then
        as_postgres "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >&2
    fi
    exit 0
    ;;
start) ;;
*) usage ;;
esac

[[ $# -le 3 ]] || usage
port=${3:-5432}
if ! [[ $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
    fail "not a port: $port"
fi
command -v openssl >/dev/null || fail "openssl is missing"
mkdir -p "$dir"
dir=$(realpath "$dir")
# The server, as postgres, reaches its folder.
chmod 0755 "$dir"
as_postgres test -x "$dir" || fail "the user postgres cannot reach $dir: open its parent folders (chmod o+x)"

ca=$dir/ca
data=$dir/data
run=$dir/run
host=$(hostname)

# The authority, and the administrator's certificate (user postgres).
if [[ ! -f $ca/ca.crt ]]; then
    mkdir -p "$ca"
    chmod 0700 "$ca"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$ca/ca.key" -out "$ca/ca.crt" -days 3650 -subj "/CN=Accolix demo CA" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
        2>/dev/null
    chmod 0600 "$ca/ca.key"
    chmod 0644 "$ca/ca.crt"
fi
sign() { # sign NAME CN EXTENSIONS...: NAME.key and NAME.crt in $ca
    local name=$1 cn=$2
    shift 2
    local ext
    ext=$(mktemp)
    printf '%s\n' "$@" >"$ext"
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$ca/$name.key" -out "$ca/$name.csr" -subj "/CN=$cn" 2>/dev/null
    openssl x509 -req -in "$ca/$name.csr" -CA "$ca/ca.crt" -CAkey "$ca/ca.key" -CAcreateserial \
        -days 3650 -extfile "$ext" -out "$ca/$name.crt" 2>/dev/null
    rm -f "$ca/$name.csr" "$ext"
    chmod 0600 "$ca/$name.key"
}
if [[ ! -f $ca/postgres.crt ]]; then
    sign postgres postgres "extendedKeyUsage=clientAuth"
fi

if [[ ! -f $data/PG_VERSION ]]; then
    rm -rf "$data"
    mkdir -p "$data"
    chown postgres:postgres "$data"
    chmod 0700 "$data"
    as_postgres "$bin/initdb" -D "$data" -U postgres --auth-local=peer --auth-host=reject \
        --encoding=UTF8 --locale=C.UTF-8 >/dev/null
    sign server localhost "subjectAltName=DNS:localhost,IP:127.0.0.1,DNS:$host" \
        "extendedKeyUsage=serverAuth"
    install -o postgres -g postgres -m 0600 "$ca/server.key" "$data/server.key"
    install -o postgres -g postgres -m 0644 "$ca/server.crt" "$data/server.crt"
    install -o postgres -g postgres -m 0644 "$ca/ca.crt" "$data/root.crt"
    rm -f "$ca/server.key"
    # Only TLS with a certificate from the network; the local socket for
    # postgres alone, to load the schema.
    cat >"$data/pg_hba.conf" <<'HBA'
# TYPE   DATABASE  USER      ADDRESS        METHOD
local    all       postgres                 peer
hostssl  all       all       127.0.0.1/32   cert
hostssl  all       all       ::1/128        cert
HBA
    chown postgres:postgres "$data/pg_hba.conf"
fi
mkdir -p "$run"
chown postgres:postgres "$run"
chmod 0700 "$run"
touch "$dir/server.log"
chown postgres:postgres "$dir/server.log"
cat >"$data/accolix.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$run'
ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
ssl_ca_file = 'root.crt'
ssl_min_protocol_version = 'TLSv1.2'
CONF
chown postgres:postgres "$data/accolix.conf"
grep -q "^include_if_exists = 'accolix.conf'" "$data/postgresql.conf" ||
    echo "include_if_exists = 'accolix.conf'" >>"$data/postgresql.conf"

if [[ -f $data/postmaster.pid ]] && as_postgres "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1; then
    as_postgres "$bin/pg_ctl" -D "$data" -m fast -w stop >/dev/null
fi
if ! as_postgres "$bin/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 start >/dev/null; then
    tail -n 20 "$dir/server.log" >&2 || true
    fail "the server did not start (log: $dir/server.log)"
fi

psql_local() { as_postgres "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$run" -p "$port" "$@"; }
if [[ $(psql_local -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = 'accolix'") != 1 ]]; then
    psql_local -d postgres -c "CREATE DATABASE accolix" >/dev/null
fi
psql_local -d accolix -1 -f - <"$here/accolix.sql" >/dev/null

cat <<EXPORTS
export PGHOST=localhost
export PGPORT=$port
export PGDATABASE=accolix
export PGUSER=postgres
export PGSSLMODE=verify-full
export PGSSLROOTCERT=$ca/ca.crt
export PGSSLCERT=$ca/postgres.crt
export PGSSLKEY=$ca/postgres.key
EXPORTS
