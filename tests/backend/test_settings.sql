-- The settings copy: one row per user, replaced by the upsert on user_id; private to its owner.

create function pg_temp.push_settings(new_payload jsonb, at_ms bigint)
returns void
language sql
as $$
    insert into public.user_settings (payload, updated_at_ms) values (new_payload, at_ms)
    on conflict (user_id) do update set payload = excluded.payload, updated_at_ms = excluded.updated_at_ms
$$;

select test.check(exists (
    select 1 from pg_constraint c
    where c.conrelid = 'public.user_settings'::regclass and c.contype in ('u', 'p')
      and c.conkey = array[(select attnum from pg_attribute
                            where attrelid = 'public.user_settings'::regclass and attname = 'user_id')]::smallint[]),
    'user_settings has a unique (user_id)');

select test.act_as(test.ada());
select pg_temp.push_settings('{"intensity": 40, "android_only": "x"}', 1000);
select pg_temp.push_settings('{"intensity": 55}', 2000);
select test.check((select count(*) from public.user_settings) = 1, 'one settings row per user');
select test.check((select payload = '{"intensity": 55}'::jsonb and updated_at_ms = 2000 from public.user_settings),
                  'the upsert replaces payload and time');
select test.check((select user_id = test.ada() from public.user_settings), 'the owner is filled in');
select test.check_refused($$ select pg_temp.push_settings('[1, 2]', 3000) $$, '23514', 'the payload is an object');

select test.act_as(test.bob());
select test.check((select count(*) from public.user_settings) = 0, 'another user sees no settings');
select test.check(test.row_count($$ update public.user_settings set payload = '{}' $$) = 0,
                  'another user changes no settings');
select pg_temp.push_settings('{"intensity": 1}', 5000);
select test.check((select count(*) from public.user_settings) = 1, 'another user gets a row of his own');

select test.act_as(null);
select test.check_refused($$ select payload from public.user_settings $$, '42501', 'visitors cannot read settings');

reset role;
select test.check((select payload ->> 'intensity' from public.user_settings where user_id = test.ada()) = '55',
                  'Ada''s settings are untouched');
