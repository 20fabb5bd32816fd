-- The parts of a Supabase database the migrations rely on, for a plain PostgreSQL server: the API roles,
-- the auth schema with its users table and auth.uid(), and the default privileges Supabase gives the API
-- roles on everything in the public schema (so row-level security is what protects the tables, as there).

create role anon nologin noinherit;
create role authenticated nologin noinherit;
create role service_role nologin noinherit bypassrls;

create schema auth;
create table auth.users (
    id uuid primary key,
    email text
);

-- The API sets the request's JWT claims as a transaction-local setting; auth.uid() reads the subject.
create function auth.uid()
returns uuid
language sql
stable
as $$
    select nullif(
        coalesce(current_setting('request.jwt.claim.sub', true),
                 (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'sub')),
        '')::uuid
$$;

create function auth.role()
returns text
language sql
stable
as $$
    select coalesce(current_setting('request.jwt.claim.role', true),
                    (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'role'))
$$;

grant usage on schema auth to anon, authenticated, service_role;
grant usage on schema public to anon, authenticated, service_role;
grant execute on function auth.uid(), auth.role() to anon, authenticated, service_role;

alter default privileges in schema public grant all on tables to anon, authenticated, service_role;
alter default privileges in schema public grant all on sequences to anon, authenticated, service_role;
alter default privileges in schema public grant all on functions to anon, authenticated, service_role;
