-- The tables behind the Glarewell apps' cloud account: one eye-health report per user, day and platform, one
-- settings copy per user, the user's devices and the commands one device queues for another.
--
-- Every row belongs to the signed-in user (auth.uid()). The apps never send a user id: the owner column
-- defaults to auth.uid() on insert, and row-level security lets a user read, create, change and delete
-- only their own rows. The unique constraints below are the keys the apps name in "on_conflict".

-- Keeps "updated_at" current on every change.
create function public.touch_updated_at()
returns trigger
language plpgsql
set search_path = ''
as $$
begin
    new.updated_at := now();
    return new;
end;
$$;

-- ---- Daily eye reports ---------------------------------------------------------------------------------------

create table public.eye_health_daily (
    id bigint generated always as identity primary key,
    user_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
    day_id text not null check (day_id ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'),
    platform text not null check (length(platform) between 1 and 32),
    score integer not null check (score between 0 and 100),
    computed_at bigint,
    app_version_name text,
    app_version_code integer,
    protection_enabled boolean,
    break_reminder_enabled boolean,
    relax_eyes_reminder_enabled boolean,
    focus_mode_enabled boolean,
    screen_on_millis bigint not null default 0 check (screen_on_millis >= 0),
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    constraint eye_health_daily_user_day_platform_key unique (user_id, day_id, platform)
);

create trigger eye_health_daily_touch before update on public.eye_health_daily
    for each row execute function public.touch_updated_at();

-- ---- Settings copy -------------------------------------------------------------------------------------------

create table public.user_settings (
    user_id uuid primary key default auth.uid() references auth.users (id) on delete cascade,
    payload jsonb not null default '{}'::jsonb check (jsonb_typeof(payload) = 'object'),
    -- When the device that wrote the payload took it (milliseconds since the epoch); decides which copy is newer.
    updated_at_ms bigint not null default 0,
    updated_at timestamptz not null default now()
);

create trigger user_settings_touch before update on public.user_settings
    for each row execute function public.touch_updated_at();

-- ---- Devices -------------------------------------------------------------------------------------------------

create table public.devices (
    id bigint generated always as identity primary key,
    user_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
    device_id text not null check (length(device_id) between 1 and 64),
    platform text not null check (length(platform) between 1 and 32),
    label text not null default '' check (length(label) <= 200),
    created_at timestamptz not null default now(),
    last_seen_at timestamptz not null default now(),
    constraint devices_user_device_key unique (user_id, device_id)
);

create index devices_user_last_seen_idx on public.devices (user_id, last_seen_at desc);

-- ---- Remote commands -----------------------------------------------------------------------------------------

create table public.device_commands (
    id uuid primary key default gen_random_uuid(),
    user_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
    target_device_id text not null,
    command text not null check (length(command) between 1 and 64),
    payload jsonb not null default '{}'::jsonb check (jsonb_typeof(payload) = 'object'),
    status text not null default 'pending' check (status in ('pending', 'done', 'failed')),
    error text,
    created_at timestamptz not null default now(),
    completed_at timestamptz,
    -- A command can only be addressed to one of the sender's own devices, and goes with it.
    constraint device_commands_target_fkey foreign key (user_id, target_device_id)
        references public.devices (user_id, device_id) on delete cascade
);

create index device_commands_pending_idx on public.device_commands (user_id, target_device_id, created_at)
    where status = 'pending';

-- ---- Row-level security --------------------------------------------------------------------------------------

alter table public.eye_health_daily enable row level security;
alter table public.user_settings enable row level security;
alter table public.devices enable row level security;
alter table public.device_commands enable row level security;

create policy "Own reports are readable" on public.eye_health_daily
    for select to authenticated using (user_id = (select auth.uid()));
create policy "Own reports can be created" on public.eye_health_daily
    for insert to authenticated with check (user_id = (select auth.uid()));
create policy "Own reports can be changed" on public.eye_health_daily
    for update to authenticated using (user_id = (select auth.uid())) with check (user_id = (select auth.uid()));
create policy "Own reports can be deleted" on public.eye_health_daily
    for delete to authenticated using (user_id = (select auth.uid()));

create policy "Own settings are readable" on public.user_settings
    for select to authenticated using (user_id = (select auth.uid()));
create policy "Own settings can be created" on public.user_settings
    for insert to authenticated with check (user_id = (select auth.uid()));
create policy "Own settings can be changed" on public.user_settings
    for update to authenticated using (user_id = (select auth.uid())) with check (user_id = (select auth.uid()));
create policy "Own settings can be deleted" on public.user_settings
    for delete to authenticated using (user_id = (select auth.uid()));

create policy "Own devices are readable" on public.devices
    for select to authenticated using (user_id = (select auth.uid()));
create policy "Own devices can be created" on public.devices
    for insert to authenticated with check (user_id = (select auth.uid()));
create policy "Own devices can be changed" on public.devices
    for update to authenticated using (user_id = (select auth.uid())) with check (user_id = (select auth.uid()));
create policy "Own devices can be removed" on public.devices
    for delete to authenticated using (user_id = (select auth.uid()));

create policy "Own commands are readable" on public.device_commands
    for select to authenticated using (user_id = (select auth.uid()));
create policy "Own commands can be queued" on public.device_commands
    for insert to authenticated with check (user_id = (select auth.uid()));
create policy "Own commands can be completed" on public.device_commands
    for update to authenticated using (user_id = (select auth.uid())) with check (user_id = (select auth.uid()));
create policy "Own commands can be deleted" on public.device_commands
    for delete to authenticated using (user_id = (select auth.uid()));

-- ---- Privileges ----------------------------------------------------------------------------------------------
-- Signed-out visitors (the anon role) get nothing. A completed command keeps its name and arguments: only its
-- status, error and completion time can change.

revoke all on public.eye_health_daily, public.user_settings, public.devices, public.device_commands from anon;
grant select, insert, update, delete on public.eye_health_daily, public.user_settings, public.devices
    to authenticated;
revoke all on public.device_commands from authenticated;
grant select, insert, delete on public.device_commands to authenticated;
grant update (status, error, completed_at) on public.device_commands to authenticated;

-- ---- Device registration -------------------------------------------------------------------------------------

-- Registers the calling user's device, or refreshes its platform, label and last-seen time when it is already
-- known, and returns the device row. Runs with the caller's rights, so row-level security applies.
create function public.register_device(p_device_id text, p_platform text, p_label text)
returns jsonb
language plpgsql
security invoker
set search_path = ''
as $$
declare
    registered public.devices;
begin
    if auth.uid() is null then
        raise exception 'Sign in to register a device.' using errcode = '42501';
    end if;
    insert into public.devices as d (device_id, platform, label)
    values (p_device_id, p_platform, left(coalesce(p_label, ''), 200))
    on conflict (user_id, device_id) do update
        set platform = excluded.platform, label = excluded.label, last_seen_at = now()
    returning d.* into registered;
    return jsonb_build_object(
        'device_id', registered.device_id,
        'platform', registered.platform,
        'label', registered.label,
        'created_at', registered.created_at,
        'last_seen_at', registered.last_seen_at);
end;
$$;

revoke all on function public.register_device(text, text, text) from public, anon;
grant execute on function public.register_device(text, text, text) to authenticated;
revoke all on function public.touch_updated_at() from public, anon, authenticated;
