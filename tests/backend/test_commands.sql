-- Remote commands: queued only for the sender's own devices, read and completed only by their owner; a
-- completion changes status, error and time but never the command itself.

select test.act_as(test.ada());
select public.register_device('desk', 'linux', 'Desk');
select public.register_device('phone', 'android', 'Phone');
insert into public.device_commands (target_device_id, command, payload)
    values ('desk', 'set_intensity', '{"value": "35"}'), ('desk', 'start_relax', '{}');
select test.check((select count(*) from public.device_commands where status = 'pending') = 2,
                  'commands are queued as pending');
select test.check((select bool_and(user_id = test.ada()) from public.device_commands), 'the owner is filled in');
select test.check_refused($$ insert into public.device_commands (target_device_id, command) values ('nowhere', 'x') $$,
                          '23503', 'a command for an unknown device is refused');

-- The poll and the completion as the desk sends them.
select test.check((select count(*) from public.device_commands
                   where target_device_id = 'desk' and status = 'pending') = 2, 'the poll finds both');
select test.check(test.row_count($$ update public.device_commands set status = 'done', completed_at = now()
                                    where command = 'set_intensity' $$) = 1, 'the owner completes a command');
select test.check_refused($$ update public.device_commands set command = 'other' $$, '42501',
                          'the command itself cannot be changed');
select test.check_refused($$ update public.device_commands set status = 'finished' $$, '23514',
                          'only known states are stored');

select test.act_as(test.bob());
select public.register_device('desk', 'linux', 'Bob''s desk');
select test.check((select count(*) from public.device_commands) = 0, 'another user sees no commands');
select test.check(test.row_count($$ update public.device_commands set status = 'failed' $$) = 0,
                  'another user completes nothing');
select test.check(test.row_count($$ delete from public.device_commands $$) = 0, 'another user deletes nothing');
select test.check_refused($$ insert into public.device_commands (user_id, target_device_id, command)
                             values (test.ada(), 'desk', 'start_relax') $$,
                          '42501', 'nobody queues commands for another user''s devices');
insert into public.device_commands (target_device_id, command) values ('desk', 'start_relax');

reset role;
select test.check((select count(*) from public.device_commands where user_id = test.ada()) = 2,
                  'Ada''s commands are untouched');
select test.check((select count(*) from public.device_commands where user_id = test.bob()) = 1,
                  'Bob''s command went to his own desk');

-- Removing a device takes its commands with it.
select test.act_as(test.ada());
delete from public.devices where device_id = 'desk';
select test.check((select count(*) from public.device_commands) = 0, 'a removed device leaves no commands');
