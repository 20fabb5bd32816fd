-- Daily eye reports: the upsert the apps send is idempotent per (user, day, platform), fills the owner itself,
-- and nobody reaches another user's rows.

-- The upsert as the data API runs it for POST ...?on_conflict=user_id,day_id,platform with
-- "Prefer: resolution=merge-duplicates": the columns of the body, the owner left to its default.
create function pg_temp.push_report(day text, platform_name text, new_score integer, minutes integer)
returns void
language sql
as $$
    insert into public.eye_health_daily (day_id, platform, score, screen_on_millis, protection_enabled)
    values (day, platform_name, new_score, minutes * 60000, true)
    on conflict (user_id, day_id, platform) do update
        set day_id = excluded.day_id, platform = excluded.platform, score = excluded.score,
            screen_on_millis = excluded.screen_on_millis, protection_enabled = excluded.protection_enabled
$$;

-- The upsert key the apps name exists as a unique constraint on exactly these columns (in any order).
select test.check(exists (
    select 1 from pg_constraint c
    where c.conrelid = 'public.eye_health_daily'::regclass and c.contype in ('u', 'p')
      and (select array_agg(a.attname::text order by a.attname)
           from pg_attribute a where a.attrelid = c.conrelid and a.attnum = any (c.conkey))
          = array['day_id', 'platform', 'user_id']), 'eye_health_daily has a unique (user_id, day_id, platform)');

select test.act_as(test.ada());
select pg_temp.push_report('2026-03-01', 'linux', 70, 90);
select pg_temp.push_report('2026-03-01', 'linux', 75, 120);
select pg_temp.push_report('2026-03-01', 'linux', 75, 120);
select test.check((select count(*) from public.eye_health_daily) = 1, 'repeated pushes of a day keep one row');
select test.check((select score = 75 and screen_on_millis = 7200000 from public.eye_health_daily),
                  'the last push wins');
select test.check((select user_id = test.ada() from public.eye_health_daily), 'the owner is filled in');
select pg_temp.push_report('2026-03-01', 'android', 60, 30);
select pg_temp.push_report('2026-02-28', 'linux', 80, 200);
select test.check((select count(*) from public.eye_health_daily) = 3, 'another platform or day is another row');
select test.check_refused($$ insert into public.eye_health_daily (user_id, day_id, platform, score)
                             values (test.bob(), '2026-03-02', 'linux', 50) $$,
                      '42501', 'a row for another user cannot be created');
select test.check_refused($$ update public.eye_health_daily set user_id = test.bob() $$, '42501',
                      'a row cannot be handed to another user');
select test.check_refused($$ select pg_temp.push_report('2026-03-02', 'linux', 101, 0) $$, '23514',
                          'a score above 100 is refused');

-- Bob sees none of Ada's rows, and his writes cannot reach them.
select test.act_as(test.bob());
select test.check((select count(*) from public.eye_health_daily) = 0, 'another user sees nothing');
select test.check(test.row_count($$ update public.eye_health_daily set score = 1 $$) = 0,
                  'another user changes nothing');
select test.check(test.row_count($$ delete from public.eye_health_daily $$) = 0, 'another user deletes nothing');
select test.check(test.row_count($$ delete from public.eye_health_daily where screen_on_millis = 7200000 $$) = 0,
                  'the legacy clean-up of another user deletes nothing');
select pg_temp.push_report('2026-03-01', 'linux', 10, 5);
select test.check((select count(*) from public.eye_health_daily) = 1, 'the same day and platform is his own row');

-- Signed-out visitors reach nothing.
select test.act_as(null);
select test.check_refused($$ select count(*) from public.eye_health_daily $$, '42501', 'visitors cannot read');
select test.check_refused($$ select pg_temp.push_report('2026-03-03', 'linux', 50, 1) $$, '42501',
                          'visitors cannot write');

reset role;
select test.check((select count(*) from public.eye_health_daily where user_id = test.ada()) = 3,
                  'Ada''s rows are untouched');
select test.check((select score from public.eye_health_daily
                   where user_id = test.ada() and day_id = '2026-03-01' and platform = 'linux') = 75,
                  'Ada''s score is untouched');
