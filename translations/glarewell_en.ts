<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AccountDialog</name>
    <message>
        <source>Glarewell Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the same Glarewell account as Android to sync your Eye Reports and view them on this dashboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected as %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected. Sign in or create an account to sync reports.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountFormDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountViews</name>
    <message>
        <source>Signed in as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile · sign in or create an account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not signed in. Open Manage profile to connect your Android and cloud account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed in as %1 (%2). Today&apos;s Eye Report syncs automatically.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AcuityTestDialog</name>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not quite - the E was opening right.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not quite - the E was opening down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not quite - the E was opening left.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not quite - the E was opening up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visual Acuity Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visual Acuity (E-chart)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold the screen at a comfortable distance, cover one eye and click the arrow showing which way the E opens. The E gets smaller each round.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You got %1 of %2 correct. This is only a rough guide; see an eye doctor for a proper exam.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppRuntime</name>
    <message>
        <source>Paused until %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protection is off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breaks wait until the call or do-not-disturb ends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next break in %1 min</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppState</name>
    <message>
        <source>%1h %2m</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BarChartWidget</name>
    <message>
        <source>%1m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No report data yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BreakReminders</name>
    <message>
        <source>Eye break in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20-20-20 Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look at something 20 feet away for 20 seconds. This is the live desktop reminder linked to your Protect settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pomodoro Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work session complete. Rest for %1 minutes before the next focus block.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relax Eyes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause and relax for %1 minutes. Blink slowly, soften your focus, and let your eyes reset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exercise Reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is time for an eye exercise session. Open the Exercises page and run one of the guided timers.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CloudSync</name>
    <message>
        <source>Signed in as %1 · settings synced at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed in as %1 · settings could not be synced (%2). Trying again soon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed in as %1 · report synced at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed in as %1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t load your devices: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device was removed from your account.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorMode</name>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Movie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relax</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dim</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorVisionDialog</name>
    <message>
        <source>Color Vision Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Vision (Ishihara)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look at the dots and pick the number you can see hidden in them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plate %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not quite - the number was %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You read %1 of %2 plates correctly. This is a rough screen only; an eye doctor can run a full colour-vision test.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateAccountDialog</name>
    <message>
        <source>Create Glarewell Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create an account to sync Eye Reports across Windows, Android, and the cloud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already have an account? Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your name, email, and password to create an account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating your account...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardPage</name>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today&apos;s screen time, eye health and filter at a glance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eye Health Score · last 30 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen time · last 7 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue Light Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop-ready shell for the Android protection workflow: filter intensity, dimming, break reminders, relax-eyes, and mode presets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today&apos;s screen time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exercises completed today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eye Health Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protection Readiness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter intensity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen dimming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relax Eyes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This card mirrors the Android reminder flow and keeps the timing visible on desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Exercises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amsler Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Astigmatism Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visual Acuity Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Vision Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current palette: %1 • Full-screen app detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current palette: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protection is temporarily paused for a full-screen app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protection is working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protection is paused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Based on %n day(s) of recorded history.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Based on %n day(s) of recorded history, %1 of them estimated from system records (marked * in the charts).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Screen time %2 today. %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every %1 min for %2 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused until %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protection is paused until %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopWording</name>
    <message>
        <source>Start Glarewell in the background when Windows starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closing the window keeps the app running in the notification area so protection stays active until Windows shuts down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with Windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock Windows at the end of the break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A break covers every monitor and blocks Windows shortcuts until it ends. Use Notification mode to switch to a lightweight reminder instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switches the whole Windows light/dark theme on a schedule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>During the day Windows uses the light theme; at night it switches to the dark theme.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Dark mode (switch Windows dark/light theme on schedule)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Glarewell in the background when you log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closing the window keeps the app running in the notification area so protection stays active until you log out or shut down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock the screen at the end of the break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A break covers every monitor and blocks the desktop&apos;s shortcuts until it ends. Use Notification mode to switch to a lightweight reminder instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switches the desktop&apos;s light/dark theme on a schedule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>During the day the desktop uses the light theme; at night it switches to the dark theme.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Dark mode (switch the desktop&apos;s dark/light theme on schedule)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop preferences and the first Windows-ready versions of Android smart performance switches.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop preferences and the first desktop versions of Android smart performance switches.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicesClient</name>
    <message>
        <source>Could not register this PC (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device list failed (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not remove that device (%1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicesPage</name>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The computers and phones that use your Glarewell account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to see the devices on your account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registered devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linux PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Android device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (this PC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last seen: unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last seen: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These devices use your account, most recently seen first. Remove the ones you no longer use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in from your profile to see and manage the devices on your account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No account connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No devices registered yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove this PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1 from your account?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExerciseDialog</name>
    <message>
        <source>Steps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>• %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the steps above, then press Start when you are ready.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExerciseInfo</name>
    <message>
        <source>20-20-20 Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 20 minutes, look 20 feet away for 20 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look away from the monitor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus on a distant object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relax your shoulders.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blink slowly before returning.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look Far</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset your focus by tracking a distant point for half a minute.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick an object across the room.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep your head still.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let your eyes settle on the target.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breathe evenly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warm your eyes with darkness and reduce visual fatigue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rub your hands together.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cup your palms over closed eyes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avoid pressing on the eyeballs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold for two minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternate between near and far focus to loosen eye muscles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold a finger at arm&apos;s length.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus on it for 3 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift to a distant object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat with smooth breathing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blinking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rehydrate your eyes and reduce dryness from long sessions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sit upright.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blink fully 10 times.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause for a breath.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat until the timer ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExercisesPage</name>
    <message>
        <source>Exercises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timers and exercise guidance ported from the Android Eye Exercises screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exercise reminders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep a daily reminder for focused eye relief sessions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable reminders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 • %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Exercise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>• %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilterOverlayController</name>
    <message>
        <source>Drawn as a translucent layer over every screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No compositor running: drawn through the display&apos;s colour ramps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No compositor running and no colour ramps to use: the filter cannot be shown.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilterTab</name>
    <message>
        <source>Filter Controls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust how strong the blue-light filter is and how much the screen is dimmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter intensity softens the blue light. Higher values look warmer and reduce eye strain.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen dimming lowers overall brightness without changing the colours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Both apply live to every screen through a transparent overlay, so you see the change while you drag.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use &quot;Toggle Live Filter&quot; to switch the whole filter on or off, and &quot;Reset Defaults&quot; to start over.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These controls now drive a real desktop overlay, so the filter changes live on your screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter intensity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen dimming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20-20-20 break reminders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto pause for full-screen apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test 20-20-20</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Live Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready-made colour presets you can apply with one click.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each button applies a preset combination of colour temperature and dimming for a common situation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examples are Reading, Movie, Work, Sleep, Relax and Dim.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick the one that matches what you are doing, then fine-tune it with the sliders if you like.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The preset names and colors come from the Android filter palette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine-tune how the filter is applied to the screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smooth transitions fade the filter in and out instead of changing it instantly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wider colour-temperature range unlocks the full 0K to 10000K span for finer warm/cool control.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wider brightness range unlocks the full 0 to 100 dimming span.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How the filter is applied to the screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable smooth transitions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use wider colour temperature range (0K – 10000K)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use wider brightness range (0 – 100)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FocusOverlayWindow</name>
    <message>
        <source>Glarewell Focus</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FocusVisionTab</name>
    <message>
        <source>Focus Read / Blur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeps a horizontal band around the cursor clear while the rest of the screen is dimmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on the overlay, then choose &quot;Focus Read&quot; to keep the band under the cursor readable or &quot;Focus Blur&quot; to darken it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dim strength controls how much the area outside the band is dimmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band height sets how tall the clear strip is, and Dim colour sets the tint of the dimmed part.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This helps when you read long documents or work through tall spreadsheets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A reading band follows your cursor and dims the rest of the screen. Helps with long documents and spreadsheets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable focus overlay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Blur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dim strength</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dim colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus dim colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eye Testing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simple self-check tests that help you notice changes in your vision.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Amsler grid checks central vision: look at the centre dot and note any wavy, blurred or missing lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The astigmatism test shows lines in different directions; lines that look darker or sharper than the others can be a sign.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The visual acuity test shows an E that shrinks each round; say which way it opens, like reading a Snellen chart.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The colour vision test hides a number in a plate of dots, the classic way red-green colour deficiency is screened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These tests are only a rough guide and cannot replace a visit to an eye doctor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Four self-check tests are available as desktop dialogs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Amsler Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Astigmatism Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Visual Acuity Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Color Vision Test</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HealthScore</name>
    <message>
        <source>Good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs Attention</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyActions</name>
    <message>
        <source>Increase brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase colour temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease colour temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle focus mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark mode hotkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray mode hotkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Blur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause for 30 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause for 1 hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause until tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyEdit</name>
    <message>
        <source>Click, then press keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press keys... (Esc removes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click the field, then press the key or combination you want (F8, Shift+B or Ctrl+Alt+B all work).
Esc removes the shortcut, Backspace clears it while listening.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MagicToolbar</name>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glarewell toolbar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exercises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile · sign in or create an account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Still running in the background. Protection stays active until you quit from the tray.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MiniFloatingWindow</name>
    <message>
        <source>Glarewell countdown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileDialogs</name>
    <message>
        <source>Signed in successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account connected successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check %1 for the verification link, then sign in.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProtectPage</name>
    <message>
        <source>Protect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ported from the Android Protect tab: filter controls, mode palette, reminders, and vision tools.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus &amp; Vision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows &amp; Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReminderDialog</name>
    <message>
        <source>Resume Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got It</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snooze 1 min (%1 left)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The computer is blocked until the break ends. Use the button and enter your break password to resume work.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The computer is blocked until the break ends. Press Esc and enter your break password to end it early.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The computer is blocked until the break ends. Use the button to resume work early.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The computer is blocked until the break ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the break password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemindersTab</name>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relax Eyes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminds you to look away from the screen and rest your eyes at set intervals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable the reminder, then choose how often it appears and how many minutes each rest lasts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At the chosen time a break screen covers every monitor and blocks the computer until the rest ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional extras: keep the screen awake, require a password to end a break early, play a sound or music, and pick a break wallpaper.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>60 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep screen awake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pomodoro technique mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fade in / fade out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow &quot;Resume Work&quot; button during a break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Require password to skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snooze limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause when idle &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min (0 = off)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert sound (WAV) at break end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAV files (*.wav);;All files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music during break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio files (*.wav *.mp3 *.ogg *.flac);;All files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom wallpaper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image files (*.png *.jpg *.jpeg *.bmp);;All files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Relax Reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose how the break reminder looks and rotate wallpapers during breaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification mode decides how the rest reminder is shown: a full professional screen, a simple notice, or none.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on &quot;Random lock-screen wallpaper&quot; to show a different picture at each break.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point &quot;Wallpaper folder&quot; at the folder that holds those pictures.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full-screen blocking break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simplified rest notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No rest notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Random lock-screen wallpaper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder containing wallpapers...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallpaper folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select wallpaper folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop Mini Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A small always-on-top window that shows the time left until your next break.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn it on to keep the break countdown visible on the desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick &quot;Mini progress bar&quot; for a thin bar or &quot;Mini window&quot; for a small panel with a countdown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on &quot;Automatically translucent&quot; so it fades into the background, or set a fixed transparency.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show desktop mini floating window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically translucent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set break password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a password to skip breaks (leave empty to clear):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break password cleared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break password set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>While another program records from a microphone (a call) or the desktop&apos;s do-not-disturb is on, reminders that fall due wait, and come a minute after it ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold reminders during calls and do-not-disturb</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportsClient</name>
    <message>
        <source>Sync failed (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report download failed (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report response from the cloud was invalid.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportsPage</name>
    <message>
        <source>Export Eye Reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your daily eye reports: recorded on this computer, and synced with your account when you sign in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily Eye Reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the days shown here as a CSV file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1  ·  Score %2  ·  Screen time %3h %4m  ·  estimated from system records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1  ·  Score %2  ·  Screen time %3h %4m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No daily eye reports recorded yet. Keep Glarewell running to track screen time; reports will appear here without signing in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Showing reports recorded on this PC. Sign in to sync them with your account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cloud refresh failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported 1 day to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Exported %n days to %1.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Could not export the reports: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScheduleTab</name>
    <message>
        <source>Auto Day/Night</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switches the filter automatically between daytime and night-time settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the time your day starts and the time your night starts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day tint and Day dim apply between those times; Night tint and Night dim apply for the rest of the day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This lets the filter grow warmer and dimmer in the evening without you changing anything by hand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day starts at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Night starts at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day tint:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day dim:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Night tint:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Night dim:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose when your day starts and when your night starts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transparent taskbar option also makes the taskbar see-through (needs administrator rights).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Dark %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop offers no light/dark switch: the schedule is kept, and nothing on the desktop changes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent taskbar (requires admin)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The taskbar has no transparency setting on this system.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchIndex</name>
    <message>
        <source>%1 › %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchPopup</name>
    <message>
        <source>Search results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsClient</name>
    <message>
        <source>Settings download failed (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings sync failed (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings kept changing on another device.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What Glarewell is doing on this computer, and how it starts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first lines show the colour mode, today&apos;s eye-health score and whether protection is on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The next lines show the daily exercise reminder and the relax-eyes rhythm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With the background start on, Glarewell starts hidden in the notification area when you log in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lighter filter settings for moments when the screen must stay bright or the computer cool.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gaming mode: the tint at 72% and the dimming at 45% of their set strength.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery-aware mode: the dimming at 90% of its set strength.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thermal-aware mode: the tint never goes above a moderate strength.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gaming mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery-aware mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thermal-aware mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cloud Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your account keeps a copy of your daily Eye Reports and of your settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today&apos;s report goes up when you sign in and every 15 minutes after that.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A changed setting is copied to your account a second later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signing out stops every upload; what your account holds stays there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in with your Glarewell account to send today&apos;s Eye Report to your online dashboard, next to the reports of your phone. Nothing is uploaded until you sign in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every computer and phone signed in to your account registers itself as a device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Devices page lists them, most recently seen first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other devices of your account can switch protection or start a break on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See the computers and phones signed in to your account and remove the ones you no longer use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glarewell looks for a new version shortly after it starts and whenever you ask.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version is offered before anything is downloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glarewell reads only an update announcement signed with the publisher&apos;s key, and never one older than an announcement it has already seen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download must match the SHA-256 digest in that signed announcement before it is handed to your system&apos;s installer; nothing else is ever installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current version: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every preference returns to the value it had on the first start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your screen-time history, reports and health score are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are signed out of your account; sign in again to sync.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore all preferences to their defaults. Your screen-time history, reports and health score are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset all settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset all settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This will reset every Glarewell preference to its default value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your screen-time history, daily reports and health score will not be affected. This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All preferences have been restored to their defaults.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode: %1
Health score: %2
Protection: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exercise reminder: %1 at %2
Relax eyes: every %3 minutes for %4 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Live filter and reminder desktop app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available Now On Google Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take Glarewell with you. Install the Android app, sign in with the same account, and keep your eye-health reports in sync across phone and desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>© 2026 Brookvane · not a medical device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignInDialog</name>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue with your Glarewell account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your email and password to sign in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signing in...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SupabaseAuth</name>
    <message>
        <source>Couldn&apos;t reach the Glarewell service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session expired - please sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session expired — please sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed out: the Glarewell service ended your session. Sign in again to keep syncing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed out: your sign-in was no longer in the desktop&apos;s keyring. Sign in again to keep syncing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not signed in: the desktop&apos;s keyring did not answer. Unlock it and restart Glarewell, or sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the Glarewell service. Check your connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Glarewell has no cloud service configured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Glarewell service address %1 does not use HTTPS, so it is not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify your email first — open the link we emailed you, then sign in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect email or password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many attempts. Please wait a moment and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That email is already registered. Sign in instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a stronger password and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in failed (%1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TopSearch</name>
    <message>
        <source>Search protection, reminders, exercises...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Open Glarewell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with Windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause for 30 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause for 1 hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause until tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UiBuilders</name>
    <message>
        <source>%1 value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 - how it works</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>•  %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateFlow</name>
    <message>
        <source>Current version: %1. This copy has no update server or key, so it does not look for updates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You already have the latest version (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update check failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 is available (you have %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glarewell %1 is available. You have version %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Download and install it now? Glarewell will close to finish the update.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading version %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update downloaded. Starting the installer...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The installer could not be started automatically.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The installer was saved to:
%1

It could not be started automatically, so please run it manually.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update could not be downloaded: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateManager</name>
    <message>
        <source>1 second</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is not a secure (https) address, so nothing was downloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update server did not answer within %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download stalled: no data arrived for %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server redirected to %1, which is not a secure (https) address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No update server is configured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Glarewell has no key to check updates with, so it does not look for them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update manifest is too large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update manifest is not signed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update manifest&apos;s signature does not match.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update manifest is missing its publication time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update manifest is older than one already seen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update manifest could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update manifest is missing a checksum.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update manifest is missing a version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update manifest is missing a download.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the installer to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The installer is larger than %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The downloaded installer failed its integrity check.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisionChartDialog</name>
    <message>
        <source>Amsler Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Astigmatism Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover one eye and focus on the center dot. If lines seem wavy, blurry, or missing, consult an eye doctor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover one eye and focus on the center. If some lines appear darker or blurrier, follow up with an eye doctor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisionQuizDialog</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correct.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowsShortcutsTab</name>
    <message>
        <source>Magic Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A small hover toolbar that appears over a window&apos;s title bar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When enabled, moving the mouse to the top of a window shows a compact toolbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use it to switch to dark or grey mode and back without opening the main window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose where the toolbar appears, how far it is offset, and how long it waits before appearing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Magic Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Magic Toolbar on title-bar hover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magic Toolbar color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magic Toolbar color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset toolbar color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Placement:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position offset:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay (ms):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control the filter and focus mode with keyboard shortcuts that work in any app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click a field and press the keys you want - a single key such as F8, or a combination such as Ctrl+Alt+B.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Esc on a field to remove its shortcut, or leave it empty to turn that shortcut off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts work even when Glarewell is in the background, so you never have to switch windows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taken by another program: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause the filter or switch to a preset automatically for chosen programs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on &quot;Do not disturb when a full-screen app is active&quot; to stop reminders while you watch video or play a game.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a rule to match a program by its .exe name (for example notepad.exe) and pick the mode to use for it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not disturb when a full-screen app is active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable custom rules (pause or switch mode per program)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program (exe name)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program executable name (e.g. %1):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode (pause, Reading, Movie, Work, Sleep, Relax, Dim):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
