-- Remote commands are claimed before they run: a claim moves a pending command to executing once, a second
-- claim finds nothing, and a command then ends as done or failed. Finished commands are final, and a claimed
-- command never goes back to pending. Clients that complete without claiming still may.

select test.act_as(test.ada());
select public.register_device('desk', 'linux', 'Desk');
insert into public.device_commands (id, target_device_id, command, payload) values
    ('c0000000-0000-4000-8000-000000000001', 'desk', 'set_intensity', '{"value": "35"}'),
    ('c0000000-0000-4000-8000-000000000002', 'desk', 'start_relax', '{}'),
    ('c0000000-0000-4000-8000-000000000003', 'desk', 'start_break', '{}'),
    ('c0000000-0000-4000-8000-000000000004', 'desk', 'pause', '{}');
select test.check((select count(*) from public.device_commands where claimed_at is null) = 4,
                  'a queued command is not claimed yet');

-- The claim as the desk sends it: only while the command is pending, and the row comes back.
with claimed as (
    update public.device_commands set status = 'executing', claimed_at = '2026-12-13T10:00:00Z'
    where id = 'c0000000-0000-4000-8000-000000000001' and status = 'pending'
    returning id, status, claimed_at, command, payload
)
select count(*) as claimed_rows,
       bool_and(id = 'c0000000-0000-4000-8000-000000000001' and status = 'executing'
                and claimed_at = '2026-12-13T10:00:00Z'::timestamptz
                and command = 'set_intensity' and payload = '{"value": "35"}'::jsonb) as claimed_as_sent
from claimed \gset
select test.check(:claimed_rows = 1, 'the owner claims a pending command and gets it back');
select test.check(:'claimed_as_sent'::boolean, 'the claim returns the command, executing, with its claim time');

select test.check(test.row_count($$ update public.device_commands
                                    set status = 'executing', claimed_at = '2026-12-13T10:00:05Z'
                                    where id = 'c0000000-0000-4000-8000-000000000001' and status = 'pending' $$) = 0,
                  'a second claim of the same command changes nothing');
select test.check((select claimed_at from public.device_commands
                   where id = 'c0000000-0000-4000-8000-000000000001') = '2026-12-13T10:00:00Z'::timestamptz,
                  'the first claim keeps its time');
select test.check((select count(*) from public.device_commands
                   where target_device_id = 'desk' and status = 'pending') = 3,
                  'the poll no longer finds a claimed command');

-- A claim without a time is stamped by the database.
select test.check(test.row_count($$ update public.device_commands set status = 'executing'
                                    where id = 'c0000000-0000-4000-8000-000000000003' and status = 'pending' $$) = 1,
                  'a claim without a time succeeds');
select test.check((select claimed_at from public.device_commands
                   where id = 'c0000000-0000-4000-8000-000000000003') = now(),
                  'a claim without a time is stamped with the current time');

-- A claimed command goes on only to done or failed.
select test.check_refused($$ update public.device_commands set status = 'pending'
                             where id = 'c0000000-0000-4000-8000-000000000001' $$,
                          '23514', 'a claimed command does not go back to pending');
select test.check_refused($$ update public.device_commands set status = 'executing'
                             where id = 'c0000000-0000-4000-8000-000000000001' $$,
                          '23514', 'a claimed command is not claimed again');
select test.check_refused($$ update public.device_commands set error = 'still busy'
                             where id = 'c0000000-0000-4000-8000-000000000001' $$,
                          '23514', 'a claimed command only changes by being completed');
select test.check(test.row_count($$ update public.device_commands set status = 'done', completed_at = '2026-12-13T10:00:02Z'
                                    where id = 'c0000000-0000-4000-8000-000000000001' $$) = 1,
                  'a claimed command is completed as done');
select test.check((select status = 'done' and completed_at = '2026-12-13T10:00:02Z'::timestamptz
                          and claimed_at = '2026-12-13T10:00:00Z'::timestamptz
                   from public.device_commands where id = 'c0000000-0000-4000-8000-000000000001'),
                  'the completed command keeps its claim and completion times');
select test.check(test.row_count($$ update public.device_commands
                                    set status = 'failed', error = 'no screen', completed_at = now()
                                    where id = 'c0000000-0000-4000-8000-000000000003' $$) = 1,
                  'a claimed command is completed as failed');

-- A finished command is final.
select test.check_refused($$ update public.device_commands set status = 'pending'
                             where id = 'c0000000-0000-4000-8000-000000000001' $$,
                          '23514', 'a done command does not go back to pending');
select test.check_refused($$ update public.device_commands set status = 'executing'
                             where id = 'c0000000-0000-4000-8000-000000000001' $$,
                          '23514', 'a done command is not claimed');
select test.check_refused($$ update public.device_commands set status = 'failed'
                             where id = 'c0000000-0000-4000-8000-000000000001' $$,
                          '23514', 'a done command does not become failed');
select test.check_refused($$ update public.device_commands set status = 'done'
                             where id = 'c0000000-0000-4000-8000-000000000003' $$,
                          '23514', 'a failed command does not become done');
select test.check_refused($$ update public.device_commands set status = 'done'
                             where id = 'c0000000-0000-4000-8000-000000000001' $$,
                          '23514', 'a done command is not completed again');
select test.check_refused($$ update public.device_commands set completed_at = now(), error = 'again'
                             where id = 'c0000000-0000-4000-8000-000000000001' $$,
                          '23514', 'a done command keeps its error and completion time');
select test.check_refused($$ update public.device_commands set error = null
                             where id = 'c0000000-0000-4000-8000-000000000003' $$,
                          '23514', 'a failed command keeps its error');
select test.check_refused($$ update public.device_commands set command = 'other', payload = '{}'
                             where id = 'c0000000-0000-4000-8000-000000000001' $$,
                          '42501', 'the completed command itself cannot be changed');
select test.check((select status = 'done' and command = 'set_intensity' and payload = '{"value": "35"}'::jsonb
                          and error is null
                   from public.device_commands where id = 'c0000000-0000-4000-8000-000000000001'),
                  'the refused changes left the done command as it was');

-- Unknown states are refused, by the update and by the table.
select test.check_refused($$ update public.device_commands set status = 'finished'
                             where id = 'c0000000-0000-4000-8000-000000000002' $$,
                          '23514', 'an unknown state is refused');
select test.check_refused($$ insert into public.device_commands (target_device_id, command, status)
                             values ('desk', 'pause', 'finished') $$,
                          '23514', 'an unknown state is not stored');

-- A pending command left as it is passes, a pending command changed otherwise does not.
select test.check(test.row_count($$ update public.device_commands set status = 'pending'
                                    where id = 'c0000000-0000-4000-8000-000000000002' $$) = 1,
                  'an update that changes nothing of a pending command passes');
select test.check_refused($$ update public.device_commands set completed_at = now()
                             where id = 'c0000000-0000-4000-8000-000000000002' $$,
                          '23514', 'a pending command is not completed without a state');

-- Another user neither sees nor claims the owner's commands.
select test.act_as(test.bob());
select test.check(test.row_count($$ update public.device_commands set status = 'executing', claimed_at = now()
                                    where id = 'c0000000-0000-4000-8000-000000000002' and status = 'pending' $$) = 0,
                  'another user claims nothing');

-- Clients that complete a command without claiming it.
select test.act_as(test.ada());
select test.check((select status = 'pending' and claimed_at is null from public.device_commands
                   where id = 'c0000000-0000-4000-8000-000000000002'),
                  'the command another user tried to claim is still pending');
select test.check(test.row_count($$ update public.device_commands set status = 'done', completed_at = now()
                                    where id = 'c0000000-0000-4000-8000-000000000002' $$) = 1,
                  'a pending command is completed as done without a claim');
select test.check(test.row_count($$ update public.device_commands set status = 'failed', error = 'unknown command',
                                    completed_at = now()
                                    where id = 'c0000000-0000-4000-8000-000000000004' $$) = 1,
                  'a pending command is completed as failed without a claim');
select test.check((select count(*) from public.device_commands
                   where id in ('c0000000-0000-4000-8000-000000000002', 'c0000000-0000-4000-8000-000000000004')
                     and claimed_at is null) = 2,
                  'a command completed without a claim has no claim time');
