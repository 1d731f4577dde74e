-- The game's mix for wrk: 55% board reads, 15% region positions, 15% challenge positions, 15% uploads.
local week = os.getenv("KEMET_WEEK") or os.date("%V%Y")
week = tostring(tonumber(week))
local players = 2000
local form = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local function board()
  if math.random(0, 9) == 9 then return week end
  return tostring(math.random(0, 8))
end
function setup(thread) thread:set("seed", math.random(1, 1000000)) end
function init(args) math.randomseed(seed or os.time()) end
function request()
  local roll = math.random(0, 99)
  if roll < 55 then return wrk.format("GET", "/kevrit-hs/get_highscore_kevrit.php?campaign=" .. board()) end
  local n = math.random(0, players - 1)
  local who = "player='player" .. n .. "'&id=" .. (100000 + n)
  if roll < 70 then return wrk.format("GET", "/kevrit-hs/get_player_position_kevrit.php?" .. who) end
  if roll < 85 then
    return wrk.format("GET", "/kevrit-hs/get_player_position_campaign_kevrit.php?" .. who .. "&campaign=" .. week)
  end
  local body = "playerName=player" .. n .. "&score=" .. math.random(300, 90000) .. "&campaign=" .. board() ..
               "&playerID=" .. (100000 + n)
  return wrk.format("POST", "/kevrit-hs/send_score_kevrit.php", form, body)
end
local errors = 0
function response(status, headers, body) if status ~= 200 then errors = errors + 1 end end
