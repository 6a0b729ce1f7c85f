-- The shared register's relay: every desk's changes, kept once under
-- (desk, sequence), in the order the server gives them. Run it as a superuser
-- in the register's database (psql -v ON_ERROR_STOP=1 -1 -f accolix.sql); it
-- can be run again on a database that has it.

SET client_min_messages = warning;

DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'accolix_desk') THEN
        CREATE ROLE accolix_desk NOLOGIN;
    END IF;
END
$$;

-- Only desks reach the register's database.
DO $$
BEGIN
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO accolix_desk', current_database());
END
$$;

CREATE SCHEMA IF NOT EXISTS accolix;
REVOKE ALL ON SCHEMA accolix FROM PUBLIC;
GRANT USAGE ON SCHEMA accolix TO accolix_desk;

CREATE SEQUENCE IF NOT EXISTS accolix.change_position;

-- One row per change a desk made. position is the server's order, given
-- under a lock held to the commit, so that a reader who has seen position N
-- has seen every change before it.
CREATE TABLE IF NOT EXISTS accolix.change (
    position bigint PRIMARY KEY,
    desk text NOT NULL DEFAULT current_user,
    sequence bigint NOT NULL CHECK (sequence > 0),
    day date NOT NULL,
    visit_desk text NOT NULL,
    visit_sequence bigint NOT NULL CHECK (visit_sequence > 0),
    kind text NOT NULL CHECK (kind IN ('entry', 'exit', 'edit', 'delete', 'removed')),
    field text,
    value text NOT NULL DEFAULT '',
    wall_ms bigint NOT NULL,
    counter integer NOT NULL CHECK (counter >= 0),
    received_at timestamptz NOT NULL DEFAULT clock_timestamp(),
    UNIQUE (desk, sequence)
);
CREATE INDEX IF NOT EXISTS change_day ON accolix.change (day);

-- The days that retention removed at some desk: their changes keep only their
-- place (desk, sequence), never their content, and no desk brings them back.
CREATE TABLE IF NOT EXISTS accolix.removed_day (
    day date PRIMARY KEY,
    removed_by text NOT NULL,
    removed_at timestamptz NOT NULL DEFAULT clock_timestamp()
);

CREATE OR REPLACE FUNCTION accolix.change_before_insert() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.desk IS DISTINCT FROM current_user THEN
        RAISE EXCEPTION 'desk % cannot write a change as desk %', current_user, NEW.desk
            USING ERRCODE = '42501';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('accolix.change'));
    NEW.position := nextval('accolix.change_position');
    NEW.received_at := clock_timestamp();
    IF EXISTS (SELECT FROM accolix.removed_day r WHERE r.day = NEW.day) THEN
        NEW.kind := 'removed';
        NEW.field := NULL;
        NEW.value := '';
    END IF;
    RETURN NEW;
END
$$;
CREATE OR REPLACE TRIGGER change_before_insert BEFORE INSERT ON accolix.change
    FOR EACH ROW EXECUTE FUNCTION accolix.change_before_insert();

CREATE OR REPLACE FUNCTION accolix.change_after_insert() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_notify('accolix_change', '');
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER change_after_insert AFTER INSERT ON accolix.change
    FOR EACH STATEMENT EXECUTE FUNCTION accolix.change_after_insert();

-- A desk reads every desk's changes and writes only under its own name.
ALTER TABLE accolix.change ENABLE ROW LEVEL SECURITY;
ALTER TABLE accolix.change FORCE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS change_read ON accolix.change;
CREATE POLICY change_read ON accolix.change FOR SELECT TO accolix_desk USING (true);
DROP POLICY IF EXISTS change_write ON accolix.change;
CREATE POLICY change_write ON accolix.change FOR INSERT TO accolix_desk
    WITH CHECK (desk = current_user);

REVOKE ALL ON accolix.change, accolix.removed_day, accolix.change_position FROM PUBLIC;
GRANT SELECT, INSERT ON accolix.change TO accolix_desk;
GRANT SELECT ON accolix.removed_day TO accolix_desk;
GRANT USAGE ON SEQUENCE accolix.change_position TO accolix_desk;

-- Retention at any desk: the day's changes lose their content for good.
CREATE OR REPLACE FUNCTION accolix.remove_day(removed date) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, accolix AS $$
BEGIN
    INSERT INTO accolix.removed_day (day, removed_by) VALUES (removed, session_user)
        ON CONFLICT (day) DO NOTHING;
    UPDATE accolix.change SET kind = 'removed', field = NULL, value = ''
        WHERE day = removed AND kind <> 'removed';
    PERFORM pg_notify('accolix_removed', removed::text);
END
$$;
REVOKE ALL ON FUNCTION accolix.remove_day(date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION accolix.remove_day(date) TO accolix_desk;

-- A desk's role: its name is the name in its certificate.
CREATE OR REPLACE FUNCTION accolix.add_desk(name text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF name !~ '^[A-Za-z0-9_-]{1,63}$' OR name ~* '^pg_' OR name IN ('accolix_desk', 'postgres') THEN
        RAISE EXCEPTION 'not a desk name: %', name;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = name) THEN
        EXECUTE format('CREATE ROLE %I LOGIN', name);
    ELSIF EXISTS (SELECT FROM pg_roles WHERE rolname = name
                  AND (rolsuper OR rolcreaterole OR rolcreatedb OR rolbypassrls)) THEN
        RAISE EXCEPTION 'role % is an administrator, not a desk', name;
    END IF;
    EXECUTE format('GRANT accolix_desk TO %I', name);
END
$$;
REVOKE ALL ON FUNCTION accolix.add_desk(text) FROM PUBLIC;
