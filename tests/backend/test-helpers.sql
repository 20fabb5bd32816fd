-- Helpers for the schema tests: act as a user the way the API does, and assert.

create schema test;
grant usage on schema test to anon, authenticated;

insert into auth.users (id, email) values
    ('00000000-0000-4000-8000-00000000000a', 'ada@example.com'),
    ('00000000-0000-4000-8000-00000000000b', 'bob@example.com');

-- Switches the current transaction to the API role of a signed-in user (or of a visitor when null), with that
-- user's claims, exactly as PostgREST does for each request.
create function test.act_as(who uuid)
returns void
language plpgsql
as $$
begin
    perform set_config('request.jwt.claims',
                       case when who is null then '{"role":"anon"}'
                            else json_build_object('sub', who, 'role', 'authenticated')::text end,
                       true);
    if who is null then
        set local role anon;
    else
        set local role authenticated;
    end if;
end;
$$;
grant execute on function test.act_as(uuid) to anon, authenticated;

create function test.ada() returns uuid language sql immutable as $$ select '00000000-0000-4000-8000-00000000000a'::uuid $$;
create function test.bob() returns uuid language sql immutable as $$ select '00000000-0000-4000-8000-00000000000b'::uuid $$;
grant execute on function test.ada(), test.bob() to anon, authenticated;

create function test.check(condition boolean, what text)
returns void
language plpgsql
as $$
begin
    if condition is distinct from true then
        raise exception 'check failed: %', what;
    end if;
end;
$$;
grant execute on function test.check(boolean, text) to anon, authenticated;

-- Runs a statement as the current role and fails unless it raises the given SQLSTATE.
create function test.check_refused(statement text, expected_state text, what text)
returns void
language plpgsql
as $$
begin
    execute statement;
    raise exception 'check failed: % (no error)', what;
exception
    when others then
        if sqlstate = 'P0001' and sqlerrm like 'check failed:%' then
            raise;
        end if;
        if sqlstate <> expected_state then
            raise exception 'check failed: % (got % "%", expected %)', what, sqlstate, sqlerrm, expected_state;
        end if;
end;
$$;
grant execute on function test.check_refused(text, text, text) to anon, authenticated;

-- Runs a statement as the current role and returns how many rows it touched.
create function test.row_count(statement text)
returns bigint
language plpgsql
as $$
declare
    touched bigint;
begin
    execute statement;
    get diagnostics touched = row_count;
    return touched;
end;
$$;
grant execute on function test.row_count(text) to anon, authenticated;
