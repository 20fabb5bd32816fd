-- Remote commands are claimed before they run, so that no command runs twice.
--
-- A device that finds a pending command first claims it: it moves the command from "pending" to "executing"
-- with a filter on the old status (PATCH ...?id=eq.<id>&status=eq.pending, Prefer: return=representation) and
-- runs it only when the row comes back. Of two devices or two polls racing for the same command, only the
-- first changes the row; the second matches nothing. The claimed command then ends as "done" or "failed".
--
-- The life cycle is kept by a trigger: pending -> executing -> done | failed, and pending -> done | failed
-- directly for clients that complete a command without claiming it. Nothing else is accepted: a finished
-- command is final, and a claimed command never goes back to pending.

alter table public.device_commands
    drop constraint device_commands_status_check,
    add constraint device_commands_status_check
        check (status in ('pending', 'executing', 'done', 'failed'));

-- When the command was claimed; empty until then, and for commands completed without a claim.
alter table public.device_commands add column claimed_at timestamptz;

grant update (claimed_at) on public.device_commands to authenticated;

-- Refuses every change of a command that does not follow its life cycle, and stamps the claim time.
create function public.device_commands_follow_life_cycle()
returns trigger
language plpgsql
security invoker
set search_path = ''
as $$
begin
    if new.status is distinct from old.status then
        if (old.status = 'pending' and new.status in ('executing', 'done', 'failed'))
           or (old.status = 'executing' and new.status in ('done', 'failed')) then
            if new.status = 'executing' and new.claimed_at is null then
                new.claimed_at := now();
            end if;
            return new;
        end if;
        if old.status in ('done', 'failed') then
            raise exception 'Remote command % is already %; a finished command is final.', old.id, old.status
                using errcode = '23514';
        end if;
        raise exception 'Remote command % cannot go from "%" to "%".', old.id, old.status, new.status
            using errcode = '23514',
                  hint = 'A command goes from pending to executing, then to done or failed.';
    end if;

    -- The status stays as it is: only an update of a pending command that changes none of its progress is let
    -- through.
    if old.status = 'pending'
       and new.error is not distinct from old.error
       and new.completed_at is not distinct from old.completed_at
       and new.claimed_at is not distinct from old.claimed_at then
        return new;
    end if;
    if old.status in ('done', 'failed') then
        raise exception 'Remote command % is already %; a finished command is final.', old.id, old.status
            using errcode = '23514';
    end if;
    if old.status = 'executing' then
        raise exception 'Remote command % is already executing; it can only be completed as done or failed.', old.id
            using errcode = '23514';
    end if;
    raise exception 'Remote command % is still pending; claim it or complete it by changing its status.', old.id
        using errcode = '23514';
end;
$$;

create trigger device_commands_life_cycle before update on public.device_commands
    for each row execute function public.device_commands_follow_life_cycle();

revoke all on function public.device_commands_follow_life_cycle() from public, anon, authenticated;
