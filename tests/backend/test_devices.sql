-- Devices: register_device creates or refreshes the caller's own device row and returns it; the list and the
-- removal reach only the caller's devices.

select test.act_as(test.ada());
select test.check((select public.register_device('dev-1', 'linux', 'desk') ?& array['device_id', 'platform', 'label',
                   'created_at', 'last_seen_at']), 'registration returns the device row');
select test.check((select count(*) from public.devices) = 1 and
                  (select user_id = test.ada() and label = 'desk' from public.devices),
                  'the device belongs to the caller');
-- A later registration of the same id refreshes it instead of adding another.
select test.check((select public.register_device('dev-1', 'linux', 'desk renamed') ->> 'label') = 'desk renamed',
                  'a second registration returns the refreshed row');
select test.check((select count(*) from public.devices) = 1, 'the same id stays one device');
select public.register_device('phone-7', 'android', 'Pixel');
select test.check((select count(*) from public.devices) = 2, 'another id is another device');
select test.check_refused($$ select public.register_device('', 'linux', 'x') $$, '23514', 'an empty id is refused');

select test.act_as(test.bob());
select test.check((select count(*) from public.devices) = 0, 'another user sees no devices');
select test.check(test.row_count($$ delete from public.devices where device_id = 'dev-1' $$) = 0,
                  'another user removes nothing');
select test.check(test.row_count($$ update public.devices set label = 'mine' $$) = 0,
                  'another user renames nothing');
-- The same installation signed in to another account is that account's own device.
select public.register_device('dev-1', 'linux', 'shared pc');
select test.check((select count(*) from public.devices) = 1, 'the same id under another account is separate');

select test.act_as(null);
select test.check_refused($$ select public.register_device('dev-x', 'linux', 'x') $$, '42501',
                          'visitors cannot register');
select test.check_refused($$ select * from public.devices $$, '42501', 'visitors cannot list devices');

select test.act_as(test.ada());
select test.check(test.row_count($$ delete from public.devices where device_id = 'phone-7' $$) = 1,
                  'the owner removes a device');

reset role;
select test.check((select label from public.devices where user_id = test.ada() and device_id = 'dev-1') =
                  'desk renamed', 'Ada''s device is untouched by Bob');
select test.check((select label from public.devices where user_id = test.bob() and device_id = 'dev-1') =
                  'shared pc', 'Bob has his own row for the shared id');
