// A real MCP client (the official SDK) against a headless Tavlin over a copy
// of a fixture reminders folder: once over Streamable HTTP with the token as
// a plain Authorization header, once over stdio through `tavlin --mcp`. And
// over stdio in a session with folders and a bus of its own, where the
// session's bus starts Tavlin for the client.
//   node client-tests.mjs <tavlin binary> <fixture folder>
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";

const [tavlinBinary, fixture] = process.argv.slice(2);
const tools = ["list_reminders", "get_lists", "get_summary", "preview_quick_add", "create_reminder",
               "update_reminder", "complete_reminder", "delete_reminder"];

// A home folder with the fixture as its reminders and the AI tools on, and
// a Tavlin running in it until the tests end.
function startTavlin() {
    const home = mkdtempSync(join(tmpdir(), "tavlin-client-"));
    const data = join(home, ".local/share"), config = join(home, ".config");
    cpSync(fixture, join(data, "Tavlin/Reminders"), { recursive: true });
    mkdirSync(join(config, "Tavlin"), { recursive: true });
    writeFileSync(join(config, "Tavlin/settings.json"), '{"mcpEnabled": true}');
    const env = { HOME: home, PATH: process.env.PATH, TZ: "Europe/Amsterdam", XDG_DATA_HOME: data, XDG_CONFIG_HOME: config };
    const child = spawn(tavlinBinary, [], { env, stdio: ["ignore", "ignore", "pipe"] });
    const ready = new Promise((resolve, reject) => {
        let errors = "";
        child.stderr.on("data", (chunk) => {
            errors += chunk;
            if (errors.includes("MCP server listening on")) resolve();
        });
        child.on("exit", () => reject(new Error(`tavlin ended: ${errors}`)));
        setTimeout(() => reject(new Error(`tavlin did not listen: ${errors}`)), 10000).unref();
    });
    const configuration = () => JSON.parse(readFileSync(join(data, "Tavlin/mcp.json"), "utf8"));
    // Tavlin still writes while it quits (its port withdrawn, its alarms'
    // record): the folder goes once it has ended.
    const ended = new Promise((resolve) => child.on("exit", resolve));
    const stop = async () => {
        child.kill("SIGTERM");
        const killer = setTimeout(() => child.kill("SIGKILL"), 20000);
        await ended;
        clearTimeout(killer);
        rmSync(home, { recursive: true, force: true });
    };
    return { home, reminders: join(data, "Tavlin/Reminders"), ready, configuration, stop };
}

function icsFiles(folder) {
    return readdirSync(folder, { recursive: true }).filter((name) => name.endsWith(".ics")).sort();
}

// The same walk through the tools, whichever transport carries it.
async function exerciseTools(client, tavlin) {
    const listed = await client.listTools();
    assert.deepEqual(listed.tools.map((tool) => tool.name), tools);

    const summary = await client.callTool({ name: "get_summary", arguments: {} });
    assert.equal(summary.isError, false);
    assert.equal(summary.structuredContent.counts.all, 3);
    assert.equal(summary.structuredContent.timeZone, "Europe/Amsterdam");

    const filesBefore = icsFiles(tavlin.reminders);
    const created = await client.callTool({
        name: "create_reminder",
        arguments: { text: "Pay bills", due: "2030-09-19T17:00", priority: "high", list: "work" },
    });
    assert.equal(created.isError, false);
    const id = created.structuredContent.reminder.id;
    assert.equal(created.content[0].text, `Created: Pay bills · due 2030-09-19T17:00:00+02:00 · high priority · in Work [${id}]`);
    const newFiles = icsFiles(tavlin.reminders).filter((name) => !filesBefore.includes(name));
    assert.deepEqual(newFiles, [join("work", `${id}.ics`)]);
    const ics = readFileSync(join(tavlin.reminders, newFiles[0]), "utf8");
    assert.match(ics, /\r\nDUE:20300919T170000\r\n/);
    assert.match(ics, /\r\nPRIORITY:1\r\n/);

    const listed2 = await client.callTool({ name: "list_reminders", arguments: { list: "Work" } });
    assert.ok(listed2.structuredContent.reminders.some((reminder) => reminder.id === id));
    assert.match(listed2.content[0].text, /^2 reminders \(all\):\n/);

    const completed = await client.callTool({ name: "complete_reminder", arguments: { id } });
    assert.match(completed.content[0].text, /^Completed: Pay bills · .* · completed \[/);
    assert.match(readFileSync(join(tavlin.reminders, newFiles[0]), "utf8"), /\r\nSTATUS:COMPLETED\r\n/);

    const deleted = await client.callTool({ name: "delete_reminder", arguments: { id } });
    assert.equal(deleted.content[0].text, `Deleted "Pay bills" [${id}].`);
    assert.equal(existsSync(join(tavlin.reminders, newFiles[0])), false);

    const refused = await client.callTool({ name: "list_reminders", arguments: { scope: "Today" } });
    assert.equal(refused.isError, true);
}

// A desktop session of its own: XDG_DATA_HOME and XDG_CONFIG_HOME named,
// Tavlin installed there as `make install` does, and the session's bus
// (dbus-daemon --session), which finds services under XDG_DATA_HOME and
// starts Tavlin with the session's environment.
async function startSession() {
    const home = mkdtempSync(join(tmpdir(), "tavlin-session-"));
    const data = join(home, "data"), config = join(home, "config");
    mkdirSync(join(config, "Tavlin"), { recursive: true });
    writeFileSync(join(config, "Tavlin/settings.json"), '{"mcpEnabled": true}');
    execFileSync("cmake", ["--install", resolve(dirname(tavlinBinary), "../.."), "--prefix", join(home, "prefix")],
                 { env: { ...process.env, TAVLIN_INSTALL_DATADIR: data }, stdio: "ignore" });
    const env = { HOME: home, PATH: process.env.PATH, TZ: "Europe/Amsterdam", XDG_DATA_HOME: data,
                  XDG_CONFIG_HOME: config, XDG_DATA_DIRS: join(home, "system") };
    const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address"], { env, stdio: ["ignore", "pipe", "ignore"] });
    const address = await new Promise((resolve, reject) => {
        let printed = "";
        bus.stdout.on("data", (chunk) => {
            printed += chunk;
            if (printed.includes("\n")) resolve(printed.split("\n")[0].trim());
        });
        bus.on("exit", () => reject(new Error("dbus-daemon ended")));
    });
    const askBus = (method, ...args) => execFileSync("gdbus", ["call", "--address", address, "--dest", "org.freedesktop.DBus",
        "--object-path", "/org/freedesktop/DBus", "--method", `org.freedesktop.DBus.${method}`, ...args], { encoding: "utf8" });
    const tavlinRuns = () => askBus("NameHasOwner", "com.quorvandell.tavlin").includes("true");
    // As the user quits Tavlin: it is gone once its name is.
    const quitTavlin = async () => {
        const pid = Number(/uint32 (\d+)/.exec(askBus("GetConnectionUnixProcessID", "com.quorvandell.tavlin"))[1]);
        process.kill(pid, "SIGTERM");
        for (let waited = 0; tavlinRuns(); waited += 100) {
            assert.ok(waited < 20000, "Tavlin did not quit");
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
    };
    const stop = async () => {
        if (tavlinRuns()) await quitTavlin();
        bus.kill("SIGTERM");
        // The desktop portal, which Tavlin asks for the look, is started by
        // the session's bus and starts the document portal, which mounts its
        // files under the home (no XDG_RUNTIME_DIR here): unmounted, as the
        // end of a session does, before the home is removed.
        try {
            execFileSync("fusermount3", ["-u", "-z", join(home, ".cache/doc")], { stdio: "ignore" });
        } catch {
            // Not mounted: the portal was not started.
        }
        rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    };
    return { home, data, address, tavlinRuns, quitTavlin, stop };
}

describe("a real MCP client", () => {
    let tavlin;
    before(async () => {
        tavlin = startTavlin();
        await tavlin.ready;
    });
    after(async () => { await tavlin.stop(); });

    test("over Streamable HTTP with a bearer token", async () => {
        const { port, token } = tavlin.configuration();
        const transport = new StreamableHTTPClientTransport(new URL(`http://127.0.0.1:${port}/mcp`), {
            requestInit: { headers: { Authorization: `Bearer ${token}` } },
        });
        const client = new Client({ name: "tavlin-tests", version: "1.0.0" });
        await client.connect(transport);
        assert.equal(client.getServerVersion().name, "Tavlin");
        await exerciseTools(client, tavlin);
        await client.close();
    });

    test("over stdio through tavlin --mcp", async () => {
        const transport = new StdioClientTransport({
            command: tavlinBinary,
            args: ["--mcp"],
            env: { HOME: tavlin.home, PATH: process.env.PATH },
            stderr: "pipe",
        });
        const client = new Client({ name: "tavlin-tests", version: "1.0.0" });
        await client.connect(transport);
        await exerciseTools(client, tavlin);
        await client.close();
    });
});

describe("a real MCP client in a session with its own folders", () => {
    let session;
    before(async () => { session = await startSession(); });
    after(async () => { await session.stop(); });

    // The client keeps the bridge for the whole session: the session's bus
    // starts Tavlin for its first call and again after the user quits it.
    test("over stdio, started before Tavlin and kept across a quit", async () => {
        const transport = new StdioClientTransport({
            command: tavlinBinary,
            args: ["--mcp"],
            env: { HOME: session.home, PATH: process.env.PATH, DBUS_SESSION_BUS_ADDRESS: session.address },
            stderr: "pipe",
        });
        const client = new Client({ name: "tavlin-tests", version: "1.0.0" });
        await client.connect(transport);
        for (const round of [1, 2]) {
            const summary = await client.callTool({ name: "get_summary", arguments: {} });
            assert.equal(summary.isError, false, `round ${round}: ${summary.content[0].text}`);
            assert.ok(existsSync(join(session.data, "Tavlin/mcp.json")), "Tavlin keeps its files where the session says");
            assert.ok(session.tavlinRuns());
            await session.quitTavlin();
        }
        await client.close();
    });
});
